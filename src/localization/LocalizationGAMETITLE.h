#pragma once
// The game's string table: the localizer filled with the game's 27 language entries, their
// strings files (read from <asset root>/strings/LocalizationGAMETITLE_<suffix>.txt) and the
// English reserve, plus the key constants callers name texts by.
//
// The root keeps one table made by plain construction; the pause overlay's panels, the ad
// loading overlay and the rating prompt share a second one, made on first use of INS() or
// instance(). Each chooses its language from the saved choice when it is made.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "src/localization/Localization.h"

// The 29 keys the game looks up.
#define VAY_GAMETITLE_USED_KEYS(X) \
    X(IDS_TR_PLAY)                 \
    X(IDS_TR_MORE_GAMES)           \
    X(IDS_TR_NEXT)                 \
    X(IDS_TR_SHOW)                 \
    X(IDS_TR_REPLAY)               \
    X(IDS_TR_SAVE)                 \
    X(IDS_TR_BACK)                 \
    X(IDS_TR_TRY_AGAIN)            \
    X(IDS_TR_DONE)                 \
    X(IDS_TR_LOAD)                 \
    X(IDS_TR_GREAT_JOB)            \
    X(IDS_TR_OVERWRITE)            \
    X(IDS_TR_RESTORE)              \
    X(IDS_TR_CONTINUE)             \
    X(IDS_TR_BUY_COINS)            \
    X(IDS_TR_YES)                  \
    X(IDS_TR_NO)                   \
    X(IDS_TR_EXIT_THE_GAME)        \
    X(IDS_TR_RESUME_THE_GAME)      \
    X(IDS_TR_OK)                   \
    X(IDS_TR_LOADING)              \
    X(IDS_TR_PLEASE_WAIT)          \
    X(IDS_TR_CHOOSE_A_SLOT)        \
    X(IDS_TR_STORE)                \
    X(IDS_TR_RATE_US)              \
    X(IDS_TR_RATE_AND_COMMENT)     \
    X(IDS_TR_RATE_NOW)             \
    X(IDS_TR_NOT_NOW)              \
    X(IDS_TR_DO_NOT_ASK_AGAIN)

// Keys of the same shared vocabulary that the game declares but never looks up.
#define VAY_GAMETITLE_OTHER_KEYS(X)         \
    X(IDS_TR_NETWORK_CONNECTION_FAILED)     \
    X(IDS_TR_GAMENAME)                      \
    X(IDS_TR_BONUS)                         \
    X(IDS_TR_SKIP)                          \
    X(IDS_TR_PLAY_MORE)                     \
    X(IDS_TR_RESET)                         \
    X(IDS_TR_PRINT)                         \
    X(IDS_TR_MORE_GIRL_GAMES)               \
    X(IDS_TR_HELP)                          \
    X(IDS_TR_MENU)                          \
    X(IDS_TR_START)                         \
    X(IDS_TR_TIME)                          \
    X(IDS_TR_SCORE)                         \
    X(IDS_TR_HINT)                          \
    X(IDS_TR_HINTS)                         \
    X(IDS_TR_COOKING_GAMES)                 \
    X(IDS_TR_DRESS_UP_GAMES)                \
    X(IDS_TR_TIMES_UP)                      \
    X(IDS_TR_WELL_DONE)                     \
    X(IDS_TR_ON)                            \
    X(IDS_TR_OFF)                           \
    X(IDS_TR_PLAY_AGAIN)                    \
    X(IDS_TR_HAPPINESS_BAR)                 \
    X(IDS_TR_RANDOM)                        \
    X(IDS_TR_WALLPAPER_SUCCESS)             \
    X(IDS_TR_WALLPAPER_SAVED)               \
    X(IDS_TR_LEAVE_THE_GAME)                \
    X(IDS_TR_TAP_HERE_TO_RESUME)            \
    X(IDS_TR_TAP)                           \
    X(IDS_TR_LEVEL)                         \
    X(IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME)    \
    X(IDS_TR_RATE_SORRY_TEXT)               \
    X(IDS_TR_RATE_LEAVE_YOUR_MESSAGE)       \
    X(IDS_TR_CANCEL)                        \
    X(IDS_TR_SEND)                          \
    X(IDS_TR_THANK_YOU)                     \
    X(IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME) \
    X(IDS_TR_RATE_SEND_COMMENT)             \
    X(IDS_TR_RATE_TYPE_YOUR_MESSAGE)        \
    X(IDS_TR_HISTORY)                       \
    X(IDS_TR_WALLPAPER)                     \
    X(IDS_TR_PHOTO_ALBUM)                   \
    X(IDS_TR_CLOSE)                         \
    X(IDS_TR_EASY)                          \
    X(IDS_TR_HARD)                          \
    X(IDS_TR_MEDIUM)                        \
    X(IDS_TR_MARKET)                        \
    X(IDS_TR_CHOOSE_AN_IMAGE)               \
    X(IDS_TR_BACKGROUND)                    \
    X(IDS_TR_FANTASTIC)                     \
    X(IDS_TR_FABULOUS)                      \
    X(IDS_TR_VERY_GOOD)                     \
    X(IDS_TR_NICE)                          \
    X(IDS_TR_AMAZING)                       \
    X(IDS_TR_AWESOME)                       \
    X(IDS_TR_EXCELLENT)                     \
    X(IDS_TR_GREAT_WORK)                    \
    X(IDS_TR_VERY_NICE)                     \
    X(IDS_TR_BEST_SCORE)                    \
    X(IDS_TR_WORLD_RANKING)                 \
    X(IDS_TR_RANK)                          \
    X(IDS_TR_NEWBIE)                        \
    X(IDS_TR_ROCKY)                         \
    X(IDS_TR_VETERAN)                       \
    X(IDS_TR_MASTER)                        \
    X(IDS_TR_GOD)                           \
    X(IDS_TR_SUPER_GOD)                     \
    X(IDS_TR_AVAILABLE_MINIGAMES)           \
    X(IDS_TR_CONGRATULATIONS)               \
    X(IDS_TR_GAME_OVER)                     \
    X(IDS_TR_TRASH)                         \
    X(IDS_TR_PAUSE)                         \
    X(IDS_TR_GOAL)                          \
    X(IDS_TR_TARGET)                        \
    X(IDS_TR_CHOOSE_MODE)                   \
    X(IDS_TR_CHOOSE_LEVEL)                  \
    X(IDS_TR_CHOOSE_RECIPE)                 \
    X(IDS_TR_TAP_TO_EAT)                    \
    X(IDS_TR_ARCADE_MODE)                   \
    X(IDS_TR_STEP)                          \
    X(IDS_TR_BUY)                           \
    X(IDS_TR_TOTAL_EARNINGS)                \
    X(IDS_TR_COINS)                         \
    X(IDS_TR_SECONDS)                       \
    X(IDS_TR_EARNINGS)                      \
    X(IDS_TR_BUY_TIME)                      \
    X(IDS_TR_DAY)                           \
    X(IDS_TR_NEW_ITEM)                      \
    X(IDS_TR_ARE_YOU_SURE)                  \
    X(IDS_TR_GOAL_OF_THE_DAY)               \
    X(IDS_TR_INSTRUCTIONS)                  \
    X(IDS_TR_WRONG)                         \
    X(IDS_TR_COMPLETED)                     \
    X(IDS_TR_COOKING)                       \
    X(IDS_TR_FACTORY)                       \
    X(IDS_TR_DECORATING)                    \
    X(IDS_TR_SHOP)                          \
    X(IDS_TR_FREE)                          \
    X(IDS_TR_ARCADE)                        \
    X(IDS_TR_STATS)                         \
    X(IDS_TR_INSTALL)                       \
    X(IDS_TR_PLAY_MODE)                     \
    X(IDS_TR_PARTY_MODE)                    \
    X(IDS_TR_LEADERBOARD)                   \
    X(IDS_TR_FAILED)                        \
    X(IDS_TR_BEST_TIME)                     \
    X(IDS_TR_CURRENT_TIME)                  \
    X(IDS_TR_NEXT_LEVEL)                    \
    X(IDS_TR_SAVED_SUCCESSFULLY)            \
    X(IDS_TR_WALLPAPER_SUCESSFULLY_SET)     \
    X(IDS_TR_NOT_ENOUGH_FREE_SPACE_ON_DISK) \
    X(IDS_TR_COMING_SOON)                   \
    X(IDS_TR_NEW_RECORD)                    \
    X(IDS_TR_GIVE_UP)                       \
    X(IDS_TR_MOVES)                         \
    X(IDS_TR_BEST)                          \
    X(IDS_TR_NEW)                           \
    X(IDS_TR_WATCH_VIDEO)                   \
    X(IDS_TR_YOUR_COINS)                    \
    X(IDS_TR_COLLECT_COINS)                 \
    X(IDS_TR_ADDED_TO_YOUR_CLOSET)          \
    X(IDS_TR_YOU_DONT_HAVE_ENOUGH_COINS)    \
    X(IDS_TR_ADDED_TO_COINS)

class LocalizationGAMETITLE : public Localization {
public:
#define VAY_GAMETITLE_KEY_CONSTANT(k) static constexpr const char* k = #k;
    VAY_GAMETITLE_USED_KEYS(VAY_GAMETITLE_KEY_CONSTANT)
    VAY_GAMETITLE_OTHER_KEYS(VAY_GAMETITLE_KEY_CONSTANT)
#undef VAY_GAMETITLE_KEY_CONSTANT

    // One row of the entry table.
    struct EntryInfo {
        const char* suffix;  // of the asset name "LocalizationGAMETITLE_" + suffix
        const char* iconLabel;
        const char* code;
        const char* name;
    };
    static constexpr std::size_t kEntryCount = 27;
    static const std::array<EntryInfo, kEntryCount>& entryTable();
    static const std::array<const char*, 29>& usedKeys();

    // Two flag columns, left-aligned picker; adds the 27 entries, chooses the language,
    // then sets the reserve from entry 1 (so the first choice is made without it).
    LocalizationGAMETITLE();

    // The one shared table, made on the first call of either.
    static LocalizationGAMETITLE& INS();
    static LocalizationGAMETITLE& instance() { return INS(); }
    // Forgets the shared table, so the next INS() makes it again as a new start would.
    static void dropInstanceForTests();

    // Makes the entry with `entry`'s flag current here (the shared table following a choice).
    void follow(const LocLanguage& entry);

    // The folder holding strings/ ("assets" below the working folder unless set).
    static void setAssetRoot(std::filesystem::path root);
    static const std::filesystem::path& assetRoot();
    // The raw bytes of the entry's strings asset; empty (and logged) when it cannot be read.
    static std::string readAsset(std::string_view suffix);

protected:
    // A choice in the root table's picker also switches the shared table, once made, so the
    // pause overlay, the loading overlay and the rating prompt speak the chosen language too.
    void chosenInPicker(const Entry& entry) override;
};
