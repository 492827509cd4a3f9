/*
 * Supplies three part factories as lambdas that build a new object on each call, so setting them
 * up constructs no part. The set is taken by value and moved along to setComponents. Whatever a
 * caller had put in these three slots is overwritten, while the other slots pass through
 * unchanged.
 */
#include "src/tallybrook/TallyBrookPanels.h"

#include <memory>

#include "engine/library/Library.h"
#include "src/tallybrook/StorageInstalledGames.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/construct/MoreGamesApp.h"
#include "src/tallybrook/construct/TallyBrookBanner.h"
#include "src/tallybrook/construct/TallybrookSlot.h"

TallyBrookComponents withTallyBrookPanels(TallyBrookComponents parts) {
    parts.storageInstalledGames = [](const std::string& key) -> std::shared_ptr<IStorageInstalledGames> {
        return std::make_shared<StorageInstalledGames>(key);
    };
    parts.moreGamesApp = [](const std::string& key,
                            TallyBrookComponents::ClickReport onClick) -> std::shared_ptr<IMoreGamesApp> {
        // The click callback arrives by value, so it can be moved on into the panel without
        // another copy.
        return std::make_shared<MoreGamesApp>(key, std::move(onClick));
    };
    parts.banner = []() -> std::shared_ptr<ITallyBrookBanner> { return std::make_shared<TallyBrookBanner>(); };
    return parts;
}

void installTallyBrookPanels(TallyBrookComponents others) {
    TallyBrook::setComponents(withTallyBrookPanels(std::move(others)));
}

void registerTallyBrookPanelClasses(engine::Library& library) { library.registerClass<TallybrookSlot>("Tallybrook"); }
