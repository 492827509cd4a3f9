// The cross-promotion client reached from the start screen against the loopback publisher:
// the more-games link (hidden in a build without a game key), the banner in the pause overlay
// with its carousel and its store link, and replies the client must take as they come.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PublisherSim.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/io/Json.h"
#include "engine/net/RecordingUrlOpener.h"
#include "src/shell/LeaveUi.h"
#include "src/shell/main.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/construct/Frame1.h"
#include "src/tallybrook/construct/MoreGamesApp.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// Every object of type T below `from` (depth first).
template <class T>
void collect(const std::shared_ptr<engine::DisplayObject>& from, std::vector<std::shared_ptr<T>>& out) {
    if (auto t = std::dynamic_pointer_cast<T>(from)) out.push_back(t);
    if (auto c = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(from))
        for (const auto& child : c->children()) collect(child, out);
}

// One simulator for the file, started on first use and stopped when the binary ends.
pubsim::PublisherSim& publisher() {
    static pubsim::PublisherSim sim;
    if (!sim.running()) sim.start(0);
    return sim;
}

class CrossPromotionReach : public ::testing::Test {
protected:
    void SetUp() override {
        sim_ = &publisher();
        ASSERT_TRUE(sim_->running());
        sim_->clearRequests();
        sim_->setRewrite(nullptr);
        engine::UrlOpener::setCurrent(&opener);
    }
    void TearDown() override {
        game.reset();
        sim_->setRewrite(nullptr);
        engine::UrlOpener::setCurrent(nullptr);
    }

    // From frame 1 to the start screen, with or without a game key, against the simulator.
    void start(bool withKey) {
        GameHarness::Options o;
        o.publisherBase = sim_->baseUrl();
        if (withKey) o.gameKey = kKey;
        game = std::make_unique<GameHarness>(o);
        ASSERT_TRUE(game->toStartScreen());
    }
    // Frames with the network given time, until `done` or the limit.
    bool settleUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i) game->settle(1, 100);
        return done();
    }
    std::shared_ptr<MoreGamesApp> panel() const {
        return std::dynamic_pointer_cast<MoreGamesApp>(TallyBrook::moreGamesApp());
    }
    // Texts of the pause overlay's fields, in tree order.
    std::vector<std::string> overlayTexts() const {
        std::vector<std::shared_ptr<engine::TextField>> fields;
        collect(game->root()->leaveui, fields);
        std::vector<std::string> texts;
        for (const auto& f : fields)
            if (f->visible() && f->stage()) texts.push_back(f->text());
        return texts;
    }

    static inline pubsim::PublisherSim* sim_ = nullptr;
    std::unique_ptr<GameHarness> game;
    engine::RecordingUrlOpener opener;
};

TEST_F(CrossPromotionReach, WithoutAGameKeyTheMoreGamesLinkIsHidden) {
    start(false);
    auto link = game->find("moreGamesBtn");
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->visible());
}

TEST_F(CrossPromotionReach, TheMoreGamesLinkOpensThePanel) {
    start(true);
    auto link = game->find("moreGamesBtn");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->visible());
    ASSERT_TRUE(settleUntil([] { return TallyBrook::moreGamesEnable; }));
    ASSERT_TRUE(game->click("moreGamesBtn"));
    EXPECT_TRUE(game->logs().contains("btnLinkHandler called"));
    ASSERT_TRUE(panel());
    ASSERT_TRUE(settleUntil([&] { return panel()->shown() && panel()->view() && panel()->view()->stage(); }));
    EXPECT_TRUE(settleUntil([] { return sim_->count("sendData/moreappsImpression") > 0; }, 50));
}

TEST_F(CrossPromotionReach, ThePauseOverlayCarriesTheBannerWhoseCarouselTurnsAndOpensTheStore) {
    start(true);
    ASSERT_TRUE(settleUntil([] { return TallyBrook::bannerWaitingSet.has_value(); }));
    game->advance(8000);  // past the start-up guard: losing focus opens the resume panel
    game->focus(false);
    ASSERT_TRUE(settleUntil([&] { return TallyBrook::bannerShownSet.has_value(); }, 100));
    ASSERT_TRUE(game->root()->leaveui->resumeOn);
    game->focus(true);
    game->settle(3);

    // The carousel turns while the panel waits for its tap.
    const auto before = overlayTexts();
    bool turned = false;
    for (int i = 0; i < 400 && !turned; ++i) {
        game->settle(1, 5);
        turned = overlayTexts() != before;
    }
    EXPECT_TRUE(turned);

    std::vector<std::shared_ptr<Frame1>> icons;
    collect(game->root()->leaveui, icons);
    std::shared_ptr<Frame1> shown;
    for (const auto& icon : icons)
        if (icon->stage() && icon->visible()) shown = icon;
    ASSERT_TRUE(shown);
    const engine::Rectangle b = shown->getBounds(nullptr);
    game->host().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    game->frames(1);
    game->host().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    game->frames(1);
    ASSERT_FALSE(opener.opened().empty());
    EXPECT_NE(opener.opened().back().url.find("id="), std::string::npos) << opener.opened().back().url;
    EXPECT_TRUE(game->logs().contains(" +[EVENT]:bannerClicked"));
}

// Rewrites the authentication reply as the publisher's server may send it.
pubsim::PublisherSim::Rewrite authReply(std::function<void(engine::ValueMap&)> edit) {
    return [edit](const std::string& route, std::string body) {
        if (route != "getAuth/index") return body;
        auto reply = engine::parseJson(body);
        if (!reply || !reply->isMap()) return body;
        engine::ValueMap map = reply->asMap();
        edit(map);
        return engine::toJson(engine::Value(map));
    };
}

TEST_F(CrossPromotionReach, AReplyWithoutInterstitialsKeepsTheMoreGamesList) {
    sim_->setRewrite(authReply([](engine::ValueMap& reply) { reply.erase("interstitials"); }));
    start(true);
    ASSERT_TRUE(settleUntil([] { return TallyBrook::bannerWaitingSet.has_value(); }));
    ASSERT_TRUE(TallyBrook::moreGamesEnable);
    ASSERT_TRUE(game->click("moreGamesBtn"));
    EXPECT_TRUE(settleUntil([&] { return panel() && panel()->shown(); }));
}

TEST_F(CrossPromotionReach, NumericUploadIdsAreTakenLikeTexts) {
    sim_->setRewrite(authReply([](engine::ValueMap& reply) {
        reply["image_h"] = 501;
        auto& banners = reply["banners"];
        if (!banners.isMap()) return;
        engine::ValueMap set = banners.asMap();
        engine::ValueList games = set["games"].asList();
        std::int64_t id = 700;
        for (auto& g : games) {
            engine::ValueMap game = g.asMap();
            game["icon"] = id++;
            g = engine::Value(game);
        }
        set["games"] = engine::Value(games);
        banners = engine::Value(set);
    }));
    start(true);
    ASSERT_TRUE(settleUntil([] { return TallyBrook::bannerWaitingSet.has_value(); }));
    EXPECT_EQ(TallyBrook::bannerBackgroundH, sim_->baseUrl() + "images/uploads/501");
    game->advance(8000);
    game->focus(false);
    auto asked = [](const std::string& name) {
        for (const auto& r : sim_->requests("images"))
            if (r.path == "/images/uploads/" + name) return true;
        return false;
    };
    EXPECT_TRUE(settleUntil([&] { return asked("700"); }, 100));
    EXPECT_TRUE(asked("501"));
}

}  // namespace
