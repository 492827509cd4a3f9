/*
 * Runs a description in two stages: its head parameters and onStart script act on the controller
 * itself, then the popup_group part supplies the named popups that goto switches between. Scripts
 * are compiled once, cached by their text and run command by command; the commands read and write
 * either element properties or the shared dictionary dicVal_. A generation number ties the pieces
 * together: replacing or ending a popup raises it, and build loops and the per-frame pass stop
 * once it differs from the one they started with. Entry points open a Step, so nested work shares
 * one set of budgets. parse() has to run before makePopup() does anything.
 */
#include "src/privacy/CtrlEU.h"

#include <cmath>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Stage.h"
#include "engine/io/LocalStore.h"
#include "engine/library/Library.h"
#include "engine/net/UrlBuilder.h"
#include "src/privacy/GlobalValues.h"
#include "src/privacy/IPopupEnterFramable.h"
#include "src/privacy/PopupElementKinds.h"
#include "src/privacy/PopupPaths.h"
#include "src/privacy/PopupValue.h"
#include "src/privacy/TalPopup.h"

CtrlEU* CtrlEU::INS = nullptr;

namespace {

std::function<double()>& workClock() {
    static std::function<double()> clock;
    return clock;
}

// The app's clock: the wall clock in the window, stepped by frames on the headless host
// (where only the command budget then applies, so runs repeat exactly).
double workNowMs() {
    // An empty function falls through to the app's clock, so passing an empty one to
    // setWorkClockForTests restores the default.
    if (auto& clock = workClock()) return clock();
    return engine::appClock().nowMs();
}

}  // namespace

void CtrlEU::setWorkClockForTests(std::function<double()> clock) { workClock() = std::move(clock); }

// One run of a description, a press or a frame: the budgets start again at the outermost.
class CtrlEU::Step {
public:
    // Only the outermost Step resets the counters. A press whose script does a goto opens further
    // Steps at depth 2 and more, and they keep spending the same budget. Disposed elements are
    // released here too, because at depth 0 no script started by one of them is still running.
    explicit Step(CtrlEU& c) : c_(c) {
        if (c_.stepDepth_++ == 0) {
            c_.gotosInStep_ = 0;
            c_.commandsInStep_ = 0;
            c_.failureLogsInStep_ = 0;
            c_.failuresUnlogged_ = 0;
            c_.retired_.clear();
        }
    }
    ~Step() {
        if (--c_.stepDepth_ == 0 && c_.failuresUnlogged_ > 0)
            engine::log("\t!!!\t[CtrlEU]: " + std::to_string(c_.failuresUnlogged_) + " more failures in this step");
    }
    // A copy would lower stepDepth_ a second time on destruction and make a nested step look like
    // the outermost one.
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

private:
    CtrlEU& c_;
};

namespace {

// Falls back to an empty clip carrying the class name when the library has no such clip or cannot
// create it, so the shared buttons are never null and need no checks where they are scaled.
std::shared_ptr<engine::MovieClip> libraryClip(const char* name) {
    engine::Library* lib = engine::Library::shared();
    if (lib && (lib->hasClass(name) || lib->hasDefinition(name)))
        if (auto clip = lib->createAs<engine::MovieClip>(name)) return clip;
    auto clip = std::make_shared<engine::MovieClip>();
    clip->setClassName(name);
    return clip;
}

}  // namespace

CtrlEU::CtrlEU(bool loadStored) {
    INS = this;
    store_ = engine::LocalStore::getLocal(STORE_NAME);
    if (loadStored) load();

    btnMainPrivacy = libraryClip("BtnMainPrivacy");
    privacyPress_ = btnMainPrivacy->addEventListener(engine::MouseEvent::MOUSE_DOWN, [this](engine::Event&) {
        if (hooks.openPrivacyPage)
            hooks.openPrivacyPage();
        else
            engine::log("[CtrlEU] no privacy page to open");
    });
    btnMainConsent = libraryClip("BtnMainConsent");
    // A zero width keeps the consent button hidden until a description or a script gives it a
    // scale.
    btnMainConsent->setScaleX(0);
    consentPress_ =
        btnMainConsent->addEventListener(engine::MouseEvent::MOUSE_DOWN, [this](engine::Event&) { showSettings(); });

    if (engine::Library* lib = engine::Library::shared();
        lib && (lib->hasClass("McBgCover") || lib->hasDefinition("McBgCover"))) {
        bgCover_ = lib->create("McBgCover");
    }
    if (!bgCover_) {
        // Without the library clip a plain veil still keeps presses off the screen below.
        auto veil = std::make_shared<engine::Sprite>();
        veil->graphics().beginFill(0x000000, 0.6);
        // The veil reaches 2000 units to each side of the controller's origin.
        veil->graphics().drawRect(-2000, -2000, 4000, 4000);
        veil->graphics().endFill();
        bgCover_ = veil;
    }
    bgCover_->setName("bgCover");

    curPopUp = std::make_shared<TalPopup>();
    curPopUp->setName("curPopUp");
    addChild(curPopUp);
    // Registered under "this" so that scripts can address the container like any element.
    // removeCurrentPopup() leaves this entry in place, while all the others go with their popup.
    elements_["this"] = Made{curPopUp, curPopUp.get(), nullptr};
}

CtrlEU::~CtrlEU() {
    // The check keeps a newer controller's registration when an older one is destroyed after it.
    if (INS == this) INS = nullptr;
    // The buttons are shared and may outlive the controller, and their listeners capture a raw
    // this, so both must be removed here.
    if (btnMainPrivacy) btnMainPrivacy->removeEventListener(privacyPress_);
    if (btnMainConsent) btnMainConsent->removeEventListener(consentPress_);
}

// Counts every brace, including those inside quoted values. "}{" is refused at its first
// character, where the depth falls to -1; "{{}" is refused at the end, where the depth is still 1.
std::string CtrlEU::checkDescription(std::string_view text) {
    if (text.size() > MAX_DESCRIPTION) return "longer than " + std::to_string(MAX_DESCRIPTION) + " bytes";
    if (text.find('\0') != std::string_view::npos) return "holds NUL bytes";
    int depth = 0;
    for (char c : text) {
        if (c == '{') ++depth;
        if (c == '}' && --depth < 0) return "a closing brace without its opening one";
    }
    if (depth != 0) return "a block without its closing brace";
    return {};
}

// Returns false only for a refused text. Failing parameters or commands are logged and the result
// is still true.
bool CtrlEU::parse(std::string_view text) {
    if (std::string problem = checkDescription(text); !problem.empty()) {
        engine::log("\t!!!\t[CtrlEU]:parse: description refused: " + problem);
        return false;
    }
    Step step(*this);
    // Decided before the head runs, because its onStart may set int_agree itself. Once an answer
    // is known, later descriptions run without replacing the one kept for later starts.
    if (getVal("int_agree").isNull()) {
        defaultSettingsData = std::string(text);
        store_->data()["defaultSettingsData"] = defaultSettingsData;
    }
    // Set before the head is run, since makePopup() returns at once while this is false and an
    // onStart script may contain a goto.
    parsed_ = true;

    // Without "popup_group" the whole text counts as the head, and the function ends after the
    // screen fit below.
    std::size_t at = text.find("popup_group");
    std::string_view head = text.substr(0, at);
    std::string_view popupPart = at == std::string_view::npos ? std::string_view() : text.substr(at);

    for (const PopupPair& pair : PopupParser::parsePrm(head)) {
        if (pair.name == "onStart") {
            parseCmdList(pair.value);
        } else if (!PopupPaths::set(*this, pair.name, engine::Value(pair.value))) {
            failed("\t!!!\t[CtrlEU]:mainParse: no parameter in element ''->" + std::string(popupPart) + " " +
                        pair.name);
        }
    }
    // Comes after the head parameters because aspectStageWH may be one of them.
    screenSizeStretch();
    if (popupPart.size() < 2) return true;

    auto blocks = PopupParser::parseObj(popupPart);
    // Two levels are unwrapped: the first parse gives the popup_group block, the second gives the
    // popups inside it, each with its body still as text.
    popupGroup_ = blocks.empty() ? std::vector<PopupPair>() : PopupParser::parseObj(blocks.front().value);
    // Asked again after the head has run: if onStart or the store supplied int_agree, the popups
    // stay ready for a goto but none opens by itself.
    if (!getVal("int_agree").isNull()) return true;
    if (!popupGroup_.empty()) makePopup(popupGroup_.front().name);
    return true;
}

bool CtrlEU::parseCmdList(std::string_view script) {
    Step step(*this);
    if (scriptNesting_ >= MAX_SCRIPT_NESTING) {
        failed("\t!!!\t[CtrlEU]:parseCmdList: scripts started from scripts too deep");
        return false;
    }
    if (script.size() > MAX_DESCRIPTION) {
        failed("\t!!!\t[CtrlEU]:parseCmdList: script too long");
        return false;
    }
    // This shared pointer keeps the compiled script alive while it runs; a script nested in it may
    // clear the cache.
    auto code = compiled(script);
    ++scriptNesting_;
    bool ok = runScript(*code);
    --scriptNesting_;
    return ok;
}

// The key is the full script text, so an onEf script that stays the same is compiled once and then
// found again on later frames.
std::shared_ptr<const PopupScript> CtrlEU::compiled(std::string_view script) {
    if (auto it = scripts_.find(script); it != scripts_.end()) return it->second;
    // Scripts made by scripts (cmd_ values) could fill the cache without end.
    if (scripts_.size() >= 512) scripts_.clear();
    auto code = PopupScript::compile(script);
    scripts_.emplace(std::string(script), code);
    return code;
}

// failures_ grows even when the line is not written, because makeElement() compares it before and
// after an onStart. With 50 failures in one step, 20 are written and the closing Step reports 30
// more.
void CtrlEU::failed(const std::string& line) {
    ++failures_;
    // A script of thousands of failing commands must not write thousands of lines a frame.
    if (stepDepth_ > 0 && ++failureLogsInStep_ > MAX_FAILURE_LOGS_PER_STEP) {
        ++failuresUnlogged_;
        return;
    }
    engine::log(line);
}

// Applies only inside the per-frame pass; presses and description runs are held by the per-step
// limit alone. Once true it stays true for the rest of the frame, so nested scripts all unwind and
// onEnterFrame() can see that the pass was cut.
bool CtrlEU::frameBudgetSpent() {
    if (!inFramePass_) return false;
    if (!frameSpent_ && (commandsInFrame_ >= FRAME_COMMAND_BUDGET || workNowMs() - frameStartMs_ > FRAME_TIME_BUDGET_MS))
        frameSpent_ = true;
    return frameSpent_;
}

bool CtrlEU::runScript(const PopupScript& script) {
    bool ok = true;
    for (const PopupScript::Step& s : script.steps()) {
        // Out of this frame's budget: the rest waits for this script's next turn.
        if (frameBudgetSpent()) return false;
        // A nested script is not charged to the frame budget itself, as its commands are charged
        // when they run. It does count towards the step limit below.
        if (!s.script) ++commandsInFrame_;
        if (++commandsInStep_ > MAX_COMMANDS_PER_STEP) {
            // The counter keeps growing as the outer scripts unwind, so testing for the exact
            // value writes the message once per step.
            if (commandsInStep_ == MAX_COMMANDS_PER_STEP + 1)
                failed("\t!!!\t[CtrlEU]:parseCmdList: too many commands in one step, the rest is dropped");
            return false;
        }
        // The command stands to the left of && so that it runs even after an earlier one has
        // failed; ok only remembers the failure.
        ok = (s.script ? runScript(*s.script) : runCommand(s.command)) && ok;
    }
    // Reached only when the steps before the broken bracket have run, so a malformed tail does not
    // cancel them.
    if (script.malformedTail()) {
        failed("\t!!!\t[CtrlEU]:parseCmdList: '[' without its closing ']', the rest of the script is dropped");
        ok = false;
    }
    return ok;
}

bool CtrlEU::runCommand(const PopupScript::Command& command) {
    switch (command.kind) {
        case PopupScript::Kind::Malformed:
            failed("\t!!!\t[CtrlEU]:parseCmd: " + command.problem + " '" + command.text + "'");
            return false;
        case PopupScript::Kind::Conditional:
            if (checkCondition(command)) return runScript(*command.block);
            // A condition that does not hold is a normal outcome, not a failure.
            return true;
        case PopupScript::Kind::Assign:
            return doResult(command.left, command.right);
    }
    return false;
}

// Equality compares the text forms, so values of different types are equal when they read the
// same. Ordering compares numbers, with null taken as NaN: while int_age is unset, both
// int_age>=16 and int_age<16 are false.
bool CtrlEU::checkCondition(const PopupScript::Command& c) {
    engine::Value a = toValue(c.left);
    engine::Value b = toValue(c.right);
    if (c.op == PopupScript::Op::Eq || c.op == PopupScript::Op::Ne) {
        bool same = PopupValue::toText(a) == PopupValue::toText(b);
        return c.op == PopupScript::Op::Eq ? same : !same;
    }
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    double x = a.isNull() ? nan : PopupValue::toNumber(a);
    double y = b.isNull() ? nan : PopupValue::toNumber(b);
    switch (c.op) {
        case PopupScript::Op::Ge:
            return x >= y;
        case PopupScript::Op::Le:
            return x <= y;
        case PopupScript::Op::Gt:
            return x > y;
        case PopupScript::Op::Lt:
            return x < y;
        default:
            return false;
    }
}

// The order of the tests decides the meaning. "16" is a number, "str_abc" is the text "abc" and
// "cmd_save" becomes the script "save;". Dots are looked at after that, so "str_a.b" is the text
// "a.b".
engine::Value CtrlEU::toValue(std::string_view token) {
    if (token == "true") return true;
    if (token == "false") return false;
    if (!token.empty() && (std::isdigit(static_cast<unsigned char>(token.front())) || token.front() == '.'))
        return PopupValue::parseDecimal(token);
    if (token.starts_with("str_")) return std::string(token.substr(4));
    if (token.starts_with("cmd_")) return std::string(token.substr(4)) + ";";
    std::size_t dot = token.find('.');
    if (dot != std::string_view::npos) {
        if (auto it = elements_.find(token.substr(0, dot)); it != elements_.end()) {
            engine::Value out;
            auto hold = it->second.object;
            if (!PopupPaths::get(*hold, token.substr(dot + 1), out)) {
                failed("\t!!!\t[CtrlEU]:parseCmd: no parameter in element '" + std::string(token.substr(0, dot)) +
                       "'->" + std::string(token.substr(dot + 1)));
                return {};
            }
            return out;
        }
        // A prefix that names no element is ignored: "x.int_age" reads the global int_age. A
        // global whose name starts with str_ is reached this way as well, since the bare token is
        // taken as literal text.
        return getVal(token.substr(dot + 1));
    }
    return getVal(token);
}

// The reserved names on the left are handled before ordinary assignment, so no global can be set
// under them. For save the right side is ignored, and goto counts as successful even when the
// popup does not exist.
bool CtrlEU::doResult(const std::string& left, const std::string& right) {
    if (left == "save") {
        save();
        return true;
    }
    if (left == "goto") {
        gotoPopup(right);
        return true;
    }
    if (left == "tr") {
        engine::log("\t" + right + " = " + PopupValue::toText(toValue(right)));
        return true;
    }
    if (left == "btnMainConsent") {
        double scale = PopupValue::parseNumber(right);
        if (!std::isfinite(scale)) {
            failed("\t!!!\t[CtrlEU]:parseCmd: btnMainConsent needs a number '" + right + "'");
            return false;
        }
        // The scale is applied to the button and also kept as int_btn_consent, so it is saved and
        // reported with the other values. The write bypasses setVal(), which is why the size limit
        // is tested here.
        btnMainConsent->setScaleX(scale);
        if (dicVal_->size() < MAX_GLOBAL_VALUES || dicVal_->count("int_btn_consent"))
            (*dicVal_)["int_btn_consent"] = scale;
        return true;
    }
    engine::Value value = toValue(right);
    std::string_view target = left;
    std::size_t dot = target.find('.');
    if (dot != std::string_view::npos) {
        if (auto it = elements_.find(target.substr(0, dot)); it != elements_.end()) {
            // Setting a property can run a script that replaces the popup and erases this map
            // entry; the extra reference keeps the element alive until the call returns, and the
            // iterator is not used afterwards.
            auto hold = it->second.object;
            if (PopupPaths::set(*hold, target.substr(dot + 1), value)) return true;
            failed("\t!!!\t[CtrlEU]:parseCmd: no parameter in element '" + std::string(target.substr(0, dot)) + "'->" +
                   std::string(target.substr(dot + 1)));
            return false;
        }
        // As when reading, an unknown prefix is dropped: "x.int_age=5" stores 5 under int_age.
        setVal(target.substr(dot + 1), value);
        return true;
    }
    setVal(target, value);
    return true;
}

// A missing name gives null. Typed names are converted on the way out; for the others, a stored
// text that stands for null is returned as a real null.
engine::Value CtrlEU::getVal(std::string_view name) const {
    auto it = dicVal_->find(name);
    if (it == dicVal_->end()) return {};
    if (GlobalValues::isTyped(name)) return GlobalValues::toRead(name, it->second);
    if (GlobalValues::isNullText(it->second)) {
        engine::log("\t[GET NULL]: 1111111");
        return {};
    }
    return it->second;
}

void CtrlEU::setVal(std::string_view name, const engine::Value& value) {
    if (GlobalValues::isNullText(value)) engine::log("\t[SET NULL]: 2222222");
    auto stored = GlobalValues::toStored(name, value);
    if (!stored) return;
    auto it = dicVal_->find(name);
    // An existing name can be overwritten even when the dictionary is full; the limit applies to
    // new names.
    if (it != dicVal_->end()) {
        it->second = std::move(*stored);
        return;
    }
    if (dicVal_->size() >= MAX_GLOBAL_VALUES) {
        failed("\t!!!\t[CtrlEU]:setVal: too many global values, '" + std::string(name) + "' not stored");
        return;
    }
    dicVal_->emplace(std::string(name), std::move(*stored));
}

void CtrlEU::gotoPopup(std::string_view target) {
    Step step(*this);
    // Stops popups whose onStart scripts jump to each other: the count is shared by all nested
    // gotos, so the 17th in one step is refused and the chain ends.
    if (++gotosInStep_ > MAX_GOTOS_PER_STEP) {
        failed("\t!!!\t[CtrlEU]:goto refused, too many in one step: " + std::string(target));
        return;
    }
    if (target == "game") {
        toGame();
    } else if (target == "privacy") {
        if (hooks.openPrivacyPage)
            hooks.openPrivacyPage();
        else
            engine::log("[CtrlEU] no privacy page to open");
    } else {
        makePopup(target);
    }
}

void CtrlEU::makePopup(std::string_view name) {
    if (!parsed_) return;
    Step step(*this);
    if (auto parent = this->parent()) parent->addChild(self());
    // The cover goes in before the container so that the popup lies above it. Both are added on
    // each call because dispose() takes the cover away.
    addChild(bgCover_);
    addChild(curPopUp);
    // Switching from one popup to another keeps the listener; without the flag each goto would add
    // another and scripts would run several times a frame.
    if (!frameRegistered_) {
        addEventListener(engine::DisplayEvents::ENTER_FRAME, this, &CtrlEU::onEnterFrame);
        frameRegistered_ = true;
    }
    removeCurrentPopup();
    // The local copy identifies this build. A goto or goto=game inside an element's script raises
    // generation_, and the loops here and in makeElement() then stop instead of adding elements to
    // the newer popup.
    const std::uint64_t generation = ++generation_;

    const PopupPair* body = nullptr;
    for (const PopupPair& popup : popupGroup_) {
        if (popup.name == name) {
            body = &popup;
            break;
        }
    }
    // The previous popup is already removed at this point, so an unknown name leaves the cover up
    // with no elements.
    if (!body) {
        engine::log("\t!!!\t[CtrlEU]:findBody >> no key in arr ");
        return;
    }
    // Copied: a script of an element may run another description, which replaces the group.
    const std::string text = body->value;
    int count = 0;
    for (const PopupPair& block : PopupParser::parseObj(text)) {
        // A goto from an element's onStart has replaced this popup: stop building it.
        if (generation_ != generation) return;
        if (++count > MAX_ELEMENTS) {
            engine::log("\t!!!\t[CtrlEU]:makePopup: more than " + std::to_string(MAX_ELEMENTS) +
                        " elements, the rest is dropped");
            return;
        }
        makeElement(block.name, block.value, generation);
    }
}

void CtrlEU::makeElement(const std::string& name, std::string_view body, std::uint64_t generation) {
    auto object = PopupElementKinds::make(name);
    if (!object) {
        failed("\t!!!\t[CtrlEU]:makeElement: no element kind for '" + name + "'");
        return;
    }
    // The two interface pointers point into the object held beside them and are valid only as long
    // as it is. framable is null for kinds without a per-frame script.
    Made made{object, dynamic_cast<IPopupElement*>(object.get()), dynamic_cast<IPopupEnterFramable*>(object.get())};
    object->setName(name);
    curPopUp->addChild(object);
    made_.push_back(made);
    // "this" stays the container whatever an element is called.
    if (name != "this") elements_[name] = made;

    // Parameters are applied in the order written, so an onStart sees those placed before it but
    // not those after it.
    for (const PopupPair& param : PopupParser::parsePrm(body)) {
        if (generation_ != generation) return;
        const int before = failures_;
        bool ok = PopupPaths::set(*object, param.name, engine::Value(param.value));
        // The script behind onStart can fail while the property itself was accepted, hence the
        // comparison of failure counts; the extra line tells which element it belonged to.
        if (!ok || (param.name == "onStart" && failures_ != before))
            failed("\t!!!\t[CtrlEU]:no parameter in element '" + name + "'->" + param.name);
    }
}

void CtrlEU::removeCurrentPopup() {
    // The list is moved out first, so made_ is already empty while the elements are being
    // disposed.
    std::vector<Made> old;
    old.swap(made_);
    for (auto it = elements_.begin(); it != elements_.end();) {
        if (it->first == "this")
            ++it;
        else
            it = elements_.erase(it);
    }
    for (Made& m : old) {
        m.element->dispose();
        // The element may be the one whose press or frame script asked for this change. Keeping it
        // until the next outermost Step prevents its destruction while its own code is still on
        // the call stack.
        retired_.push_back(std::move(m.object));
    }
    curPopUp->dispose();
}

void CtrlEU::onEnterFrame(engine::Event&) {
    Step step(*this);
    // The pass works on a copy because a script may replace made_ in the middle of it. Elements
    // without an onEf script are left out, so the cursor counts only scripts that have work.
    frameSnapshot_.clear();
    for (const Made& m : made_)
        if (m.framable && !m.framable->onEf().empty()) frameSnapshot_.push_back(m);
    const std::uint64_t generation = generation_;
    if (cursorGeneration_ != generation) {
        cursorGeneration_ = generation;
        frameCursor_ = 0;
        cutShortLogged_ = false;
    }
    inFramePass_ = true;
    frameSpent_ = false;
    frameStartMs_ = workNowMs();
    commandsInFrame_ = 0;
    // Each frame begins where the last one ran out, so every script gets its turn.
    const std::size_t n = frameSnapshot_.size();
    // The modulo is needed because the number of scripts can change between frames and the saved
    // cursor can equal n. With five scripts and a cursor of 3 the order is 3, 4, 0, 1, 2.
    const std::size_t first = n ? frameCursor_ % n : 0;
    std::size_t next = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // After a goto the rest belong to a popup that is gone; the new one starts next frame.
        if (generation_ != generation || !frameRegistered_) break;
        const std::size_t i = (first + k) % n;
        // The first script is handed over without this test, so each pass starts at least one;
        // runScript() makes its own check before each command.
        if (k > 0 && frameBudgetSpent()) {
            next = i;
            break;
        }
        auto hold = frameSnapshot_[i].object;
        parseCmdList(frameSnapshot_[i].framable->onEf());
        if (frameSpent_) {
            if (!cutShortLogged_) {
                cutShortLogged_ = true;
                engine::log("\t!!!\t[CtrlEU]: the per-frame scripts need more than a frame's budget (" +
                            std::to_string(FRAME_COMMAND_BUDGET) + " commands, " +
                            std::to_string(static_cast<int>(FRAME_TIME_BUDGET_MS)) + " ms); they run in turns");
            }
            // Moving on to the next element stops one heavy script from taking every frame. Only
            // the element's index is kept, not a position inside its script, so a script that was
            // cut begins at its first command on its next turn.
            next = i + 1;
            break;
        }
    }
    // next is still 0 when all scripts were run. After a popup change the cursor is left alone, as
    // the next frame sees the new generation and resets it.
    if (generation_ == generation) frameCursor_ = next;
    commandsLastFrame_ = commandsInFrame_;
    inFramePass_ = false;
    frameSnapshot_.clear();
}

void CtrlEU::toGame() {
    Step step(*this);
    // Marks the values as waiting to be reported, unless a script has already decided: the
    // built-in description sets int_callback to 0, and that is kept.
    if (getVal("int_callback").isNull()) setVal("int_callback", 1);
    save();
    if (hooks.allFormsClosedFun) hooks.allFormsClosedFun();
    dispose();
}

// Ends the popups but not the controller: values, popup group and buttons remain, and a later
// makePopup() registers the frame listener and adds the cover again.
void CtrlEU::dispose() {
    if (frameRegistered_) {
        removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &CtrlEU::onEnterFrame);
        frameRegistered_ = false;
    }
    removeCurrentPopup();
    ++generation_;
    removeChild(bgCover_);
}

// The callback shares ownership of the dictionary and does not refer to the controller, so it
// works after the controller is gone. It is bound to that one map, so load() must link again after
// replacing dicVal_.
void CtrlEU::linkStore() {
    storeLinked_ = true;
    // The store keeps the live dictionary: whatever changes later is what gets written.
    store_->setBeforeFlush([dic = dicVal_](engine::LocalStore& s) { s.data()["level"] = engine::Value(*dic); });
}

void CtrlEU::save() {
    store_->data()["level"] = engine::Value(*dicVal_);
    if (!storeLinked_) linkStore();
}

void CtrlEU::load() {
    auto& data = store_->data();
    // A stored description that is missing, empty, not text or too long leaves the built-in one in
    // place.
    if (auto it = data.find("defaultSettingsData"); it != data.end() && it->second.isText() &&
                                                    !it->second.asText().empty() &&
                                                    it->second.asText().size() <= MAX_DESCRIPTION)
        defaultSettingsData = it->second.asText();
    auto it = data.find("level");
    // Without a stored map the empty dictionary stays, and the link to the store waits for the
    // first save().
    if (it == data.end() || !it->second.isMap()) return;
    // The file is outside input too: only plain values under plain names are taken.
    auto dic = std::make_shared<engine::ValueMap>();
    int dropped = 0;
    for (const auto& [name, value] : it->second.asMap()) {
        bool plain = value.isNull() || value.isBool() || value.isNumber() ||
                     (value.isText() && value.asText().size() <= GlobalValues::MAX_TEXT);
        if (!plain || !PopupValue::isPlainName(name) || dic->size() >= MAX_GLOBAL_VALUES) {
            ++dropped;
            continue;
        }
        dic->emplace(name, value);
    }
    if (dropped) engine::log("[CtrlEU] load: " + std::to_string(dropped) + " stored values dropped");
    dicVal_ = dic;
    linkStore();
}

void CtrlEU::screenSizeStretch() {
    auto st = stage();
    if (!st) return;
    double w = std::round(st->fullScreenWidth());
    double h = std::round(st->fullScreenHeight());
    // Guards the divisions below against a stage that has no size yet.
    if (w <= 0 || h <= 0) return;
    double aspect = w / h;
    double size = hooks.popupSize ? hooks.popupSize() : 1.0;
    if (!std::isfinite(size) || size <= 0) size = 1.0;
    curPopUp->setScaleY(curPopUp->scaleY() * size);
    // The width is corrected by the ratio of the design aspect to the screen aspect. With
    // aspectStageWH 1.5 on a 1200 by 600 screen the aspect is 2, so a scaleY of 1 gives a scaleX
    // of 0.75.
    curPopUp->setScaleX(curPopUp->scaleY() * aspectStageWH / aspect);
    curPopUp->setX(curPopUp->x() * curPopUp->scaleX());
}

void CtrlEU::showSettings() {
    Step step(*this);
    // Set before either form opens, so a popup's scripts can tell that it was opened from the
    // menu; reportQuery() leaves this name out.
    setVal("int_from_menu", 1);
    engine::Value funding = getVal("int_fundingchoice");
    if (!funding.isNull() && PopupValue::toNumber(funding) == 1) {
        engine::log("[CtrlEU] show consent form from funding choice");
        if (hooks.fundingChoiceSettings) hooks.fundingChoiceSettings();
    } else {
        engine::log("[CtrlEU] show consent form normal popup");
        gotoPopup("popup_parents_flag");
    }
}

std::string CtrlEU::reportQuery() const {
    std::string query = "?";
    for (const auto& [name, value] : *dicVal_) {
        if (name == "int_from_menu") continue;
        engine::UrlBuilder::appendEncoded(query, name);
        query += '=';
        engine::UrlBuilder::appendEncoded(query, PopupValue::toText(value));
        query += '&';
    }
    // Drops the last character in both cases: "?int_age=16&" becomes "?int_age=16", and a lone "?"
    // becomes the empty string.
    query.pop_back();
    return query;
}

void CtrlEU::makeCallbackToServer(bool check) {
    if (check) {
        engine::Value cb = getVal("int_callback");
        if (cb.isNull() || PopupValue::toNumber(cb) != 1) return;
    }
    if (!hooks.sendReport) {
        engine::log("[CtrlEU] no consent endpoint to report to");
        return;
    }
    // The answer may come after the controller is gone, so the callback holds it weakly.
    // shared_from_this() requires that the controller is owned by a shared_ptr.
    std::weak_ptr<CtrlEU> weak = std::static_pointer_cast<CtrlEU>(shared_from_this());
    hooks.sendReport(reportQuery(), [weak](bool answered) {
        auto self = weak.lock();
        // A failed request leaves int_callback at 1, so the next checked call sends the report
        // again.
        if (!self || !answered) return;
        self->setVal("int_callback", 0);
        self->save();
    });
}

std::shared_ptr<engine::DisplayObject> CtrlEU::element(std::string_view name) const {
    auto it = elements_.find(name);
    return it == elements_.end() ? nullptr : it->second.object;
}

bool CtrlEU::setPopupProperty(std::string_view name, const engine::Value& value) {
    if (name == "aspectStageWH") {
        double d = PopupValue::toNumber(value);
        // A value that is not a positive number is ignored, but the result is still true, because
        // false means that the name is unknown.
        if (std::isfinite(d) && d > 0) aspectStageWH = d;
        return true;
    }
    return false;
}

bool CtrlEU::getPopupProperty(std::string_view name, engine::Value& out) const {
    if (name == "aspectStageWH") {
        out = aspectStageWH;
        return true;
    }
    return false;
}

// The members a head parameter can pass through, as in btnMainConsent.scaleX; any other name gives
// null.
std::shared_ptr<engine::DisplayObject> CtrlEU::popupMember(std::string_view name) const {
    if (name == "btnMainPrivacy") return btnMainPrivacy;
    if (name == "btnMainConsent") return btnMainConsent;
    if (name == "curPopUp") return curPopUp;
    return nullptr;
}
