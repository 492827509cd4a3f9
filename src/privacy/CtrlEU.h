#pragma once
// The consent popup controller: runs the popup descriptions that the consent endpoint
// sends (named values, popups built of typed elements, scripts that compare and assign
// values and move between popups until goto=game), and keeps the global values with the
// last description in the local store "talEU".
//
// One instance per run, made and placed by the privacy service, reachable as CtrlEU::INS.
// A description is outside input: it is size-checked before it runs, every goto, script
// nesting and command count is bounded per step (a description run, a press, a frame), and
// nothing it gives builds a path, a command or an address (the report's values are
// percent-encoded; the privacy page's address belongs to the privacy service).

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Value.h"
#include "engine/display/MovieClip.h"
#include "src/privacy/IPopupPropertyHost.h"
#include "src/privacy/PopupParser.h"
#include "src/privacy/PopupScript.h"

namespace engine {
class LocalStore;
class Event;
}  // namespace engine

class IPopupElement;
class IPopupEnterFramable;
class TalPopup;

class CtrlEU : public engine::MovieClip, public IPopupPropertyHost {
public:
    // Runs when the consent endpoint fails or does not answer, and is the description kept
    // until a first one is stored: hides the consent button, sets the child-safe values and
    // ends the popups at once.
    static constexpr const char* BUILT_IN_DESCRIPTION =
        "btnMainConsent.scaleX:'0', onStart:' int_callback=0; int_iba=0; int_age=null; str_country=null; "
        "int_agree=null; int_coppa=1; int_coppa_wr=1; int_coppa_eu=1; int_parental_check=0; int_fundingchoice=1; "
        "int_skip_fundingchoice=1; goto=game;'";
    static constexpr const char* STORE_NAME = "talEU";

    // Bounds for outside input.
    static constexpr std::size_t MAX_DESCRIPTION = 256 * 1024;  // bytes of one description
    static constexpr int MAX_ELEMENTS = 128;                    // elements of one popup
    static constexpr int MAX_GOTOS_PER_STEP = 16;               // gotos in one run, press or frame
    static constexpr int MAX_COMMANDS_PER_STEP = 20000;         // commands in one run, press or frame
    static constexpr int MAX_SCRIPT_NESTING = 16;               // scripts started from scripts
    static constexpr std::size_t MAX_GLOBAL_VALUES = 256;       // names in the dictionary
    // What one frame of the per-frame pass may do. When a frame has run this many commands
    // or spent this long, the pass stops there and the next frame goes on with the next
    // element's script, so a heavy description spreads over frames instead of stalling one.
    static constexpr int FRAME_COMMAND_BUDGET = 2000;
    static constexpr double FRAME_TIME_BUDGET_MS = 4;
    // Failure lines written in one run, press or frame; the rest are counted in one line.
    static constexpr int MAX_FAILURE_LOGS_PER_STEP = 20;

    // What the privacy service gives the controller. Unset hooks do nothing (logged).
    struct Hooks {
        // The service's popupSize, read at each screen fit (1 when unset).
        std::function<double()> popupSize;
        // Called by every goto=game, after the values are saved.
        std::function<void()> allFormsClosedFun;
        // The privacy button and goto=privacy: open the privacy page in the browser.
        std::function<void()> openPrivacyPage;
        // The consent button when int_fundingchoice is 1: the ad network's consent form.
        std::function<void()> fundingChoiceSettings;
        // Sends the report: `query` is "" or "?" followed by the encoded pairs, to be put
        // after the consent endpoint; `answered` must be called with true when the endpoint
        // answered (whatever the answer) and with false when the request failed.
        std::function<void(const std::string& query, std::function<void(bool answered)> answered)> sendReport;
    };

    // The one controller; set by the constructor, cleared when that instance goes.
    static CtrlEU* INS;

    explicit CtrlEU(bool loadStored = true);
    ~CtrlEU() override;

    Hooks hooks;

    // The shared buttons the settings menu hosts, the popup container, the description
    // to run at later starts, and the design stage's width / height.
    std::shared_ptr<engine::MovieClip> btnMainPrivacy;
    std::shared_ptr<engine::MovieClip> btnMainConsent;
    std::shared_ptr<TalPopup> curPopUp;
    std::string defaultSettingsData = BUILT_IN_DESCRIPTION;
    double aspectStageWH = 1;

    // Runs a description. False (logged, nothing run or stored) when the text is refused
    // by checkDescription; the privacy service then runs the built-in description.
    bool parse(std::string_view text);
    // Runs a script (elements call it for onStart, onPress and onEf). False when a
    // command of it could not run (logged).
    bool parseCmdList(std::string_view script);

    // A global value, typed by its prefix, or null.
    engine::Value getVal(std::string_view name) const;
    // Stores a global value converted by its prefix; other prefixes store nothing.
    void setVal(std::string_view name, const engine::Value& value);

    // "game" ends the popups, "privacy" opens the privacy page, any other text shows the
    // popup of that name.
    void gotoPopup(std::string_view target);
    // Sends the global values to the consent endpoint when int_callback is 1 (always when
    // `check` is off); an answer sets int_callback to 0 and saves.
    void makeCallbackToServer(bool check = true);
    // "?" and name=value pairs of every global value but int_from_menu, percent-encoded and
    // joined by "&"; "" when there are none.
    std::string reportQuery() const;

    // Inner steps, public for the privacy service and tests.
    void makePopup(std::string_view name);
    void toGame();
    void save();
    void load();
    void dispose();
    void screenSizeStretch();
    // The consent button's press.
    void showSettings();

    // Why a description text is refused: too long, holding NUL bytes, or with braces that
    // do not pair up. Empty when it may run.
    static std::string checkDescription(std::string_view text);

    // --- state for the privacy service and tests ---
    const engine::ValueMap& dicVal() const { return *dicVal_; }
    bool parsed() const { return parsed_; }
    // The per-frame pass is registered (a popup is shown).
    bool popupActive() const { return frameRegistered_; }
    // Commands the last frame of the per-frame pass ran.
    int commandsLastFrame() const { return commandsLastFrame_; }
    // The clock the frame budget is measured on (milliseconds; the app's clock when unset).
    static void setWorkClockForTests(std::function<double()> clock);
    const std::vector<PopupPair>& popupGroup() const { return popupGroup_; }
    // A registered element ("this" is the popup container); null when none.
    std::shared_ptr<engine::DisplayObject> element(std::string_view name) const;
    const std::shared_ptr<engine::DisplayObject>& bgCover() const { return bgCover_; }

    // --- IPopupPropertyHost: head parameters reach the shared buttons and the container ---
    bool setPopupProperty(std::string_view name, const engine::Value& value) override;
    bool getPopupProperty(std::string_view name, engine::Value& out) const override;
    std::shared_ptr<engine::DisplayObject> popupMember(std::string_view name) const override;

private:
    struct Made {
        std::shared_ptr<engine::DisplayObject> object;
        IPopupElement* element = nullptr;
        IPopupEnterFramable* framable = nullptr;
    };
    class Step;  // bounds one run, press or frame

    void makeElement(const std::string& name, std::string_view body, std::uint64_t generation);
    void removeCurrentPopup();
    void onEnterFrame(engine::Event& event);
    bool runScript(const PopupScript& script);
    bool runCommand(const PopupScript::Command& command);
    bool doResult(const std::string& left, const std::string& right);
    bool checkCondition(const PopupScript::Command& command);
    engine::Value toValue(std::string_view token);
    std::shared_ptr<const PopupScript> compiled(std::string_view script);
    void linkStore();
    void failed(const std::string& line);

    std::shared_ptr<engine::LocalStore> store_;
    std::shared_ptr<engine::ValueMap> dicVal_ = std::make_shared<engine::ValueMap>();
    std::shared_ptr<engine::DisplayObject> bgCover_;
    std::vector<PopupPair> popupGroup_;
    std::map<std::string, Made, std::less<>> elements_;            // by name; "this" is the container
    std::vector<Made> made_;                                       // every element of the popup, in build order
    std::vector<std::shared_ptr<engine::DisplayObject>> retired_;  // disposed, kept until the next step
    std::vector<Made> frameSnapshot_;
    std::map<std::string, std::shared_ptr<const PopupScript>, std::less<>> scripts_;
    engine::ListenerHandle privacyPress_;
    engine::ListenerHandle consentPress_;
    std::uint64_t generation_ = 0;  // grows with every popup change
    bool parsed_ = false;
    bool frameRegistered_ = false;
    bool storeLinked_ = false;
    int stepDepth_ = 0;
    int gotosInStep_ = 0;
    int commandsInStep_ = 0;
    int scriptNesting_ = 0;
    int failures_ = 0;
    int failureLogsInStep_ = 0;
    int failuresUnlogged_ = 0;
    // The per-frame pass in progress: where it began, what it ran, whether it ran out.
    bool inFramePass_ = false;
    bool frameSpent_ = false;
    double frameStartMs_ = 0;
    int commandsInFrame_ = 0;
    int commandsLastFrame_ = 0;
    // Where the next frame's pass begins, for the popup it was set for.
    std::size_t frameCursor_ = 0;
    std::uint64_t cursorGeneration_ = 0;
    bool cutShortLogged_ = false;

    bool frameBudgetSpent();
};
