/*
 * Shows one promoted game as a full-screen ad over a frozen picture of the app. Data arrives from
 * the cache file in the constructor or through newGamesListFromServer(), lands in data_, and
 * redraw() turns its first game and frame template into positions and pictures on the View. show()
 * arms a timer, freeze() then snapshots the stage and puts the panel up, step() animates it on
 * each frame, and hide() gives the stage back. The flags pending, closing and redrawed, together
 * with the panel's parent, hold the state that phase() reports.
 */
#include "src/tallybrook/InterstitialAds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/anim/Timeouts.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/io/FileRoots.h"
#include "engine/io/Json.h"
#include "engine/render/Render.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/localization/LocTALLYBROOK.h"
#include "src/tallybrook/utils/TallyBrookConsent.h"

using engine::Value;

namespace {

// Width of the frame's edge in template units. The creative starts this far inside the frame, and
// the "- 4" in redraw() is this border counted on both sides.
constexpr double kBorder = 2;
// Serves twice: as the x where the hidden panel and background are parked, and as the y from which
// the panel slides in.
constexpr double kOffStage = 5000;

// Null when the value is missing or is not a map, so lookups can be chained without a check at
// each level.
const Value* field(const Value* v, std::string_view key) { return v && v->isMap() ? v->find(key) : nullptr; }

// Lenient reading of template numbers. Text counts by its leading number, so "12px" gives 12 while
// "abc" gives the fallback; booleans become 1 or 0, and null, lists and maps give the fallback.
double number(const Value* v, double fallback = 0) {
    if (!v || v->isNull()) return fallback;
    if (v->isNumber()) return v->toNumber(fallback);
    if (v->isText()) {
        const std::string& t = v->asText();
        char* end = nullptr;
        const double d = std::strtod(t.c_str(), &end);
        // strtod leaves end at the start of the text when it could read no number at all, which
        // tells a real "0" from a failed reading.
        return end && end != t.c_str() ? d : fallback;
    }
    if (v->isBool()) return v->asBool() ? 1 : 0;
    return fallback;
}

std::string text(const Value* v) { return v && v->isText() ? v->asText() : std::string(); }

// Doubles as the validity test for incoming data: null means there is no usable "games" list. The
// result points into the data passed in, so it must not be kept once that data is replaced.
const Value* firstGame(const Value* data) {
    const Value* games = field(data, "games");
    if (!games || !games->isList() || games->asList().empty()) return nullptr;
    return &games->asList().front();
}

// The picture address of a "pic_frame" / "pic_btn_close" list nearest to the screen ratio.
std::string nearestAddress(const Value* list, int screenRatio) {
    if (!list || !list->isList() || list->asList().empty()) return {};
    // Entries without a readable ratio stay in as empty slots, so that an index into ratios is
    // also an index into the list.
    std::vector<std::optional<int>> ratios;
    for (const Value& a : list->asList())
        ratios.push_back(a.isText() ? InterstitialAds::ratioOfAddress(a.asText()) : std::nullopt);
    // When no entry has a ratio this is 0, so the first address is used and not none.
    const int i = InterstitialAds::nearestIndex(ratios, screenRatio);
    return i < 0 ? std::string() : text(&list->asList()[std::size_t(i)]);
}

// Each value the template leaves out keeps the filter's own default, because the field's present
// value is passed as the fallback.
engine::GlowFilter glowFrom(const Value& s) {
    engine::GlowFilter f;
    f.color = std::uint32_t(number(s.find("color"), f.color));
    f.alpha = number(s.find("alpha"), f.alpha);
    f.blurX = number(s.find("blurX"), f.blurX);
    f.blurY = number(s.find("blurY"), f.blurY);
    f.strength = number(s.find("strength"), f.strength);
    f.quality = int(number(s.find("quality"), f.quality));
    if (const Value* v = s.find("inner"); v && !v->isNull()) f.inner = v->toBool();
    if (const Value* v = s.find("knockout"); v && !v->isNull()) f.knockout = v->toBool();
    return f;
}

engine::DropShadowFilter shadowFrom(const Value& s) {
    engine::DropShadowFilter f;
    f.distance = number(s.find("distance"), f.distance);
    f.angle = number(s.find("angle"), f.angle);
    f.color = std::uint32_t(number(s.find("color"), f.color));
    f.alpha = number(s.find("alpha"), f.alpha);
    f.blurX = number(s.find("blurX"), f.blurX);
    f.blurY = number(s.find("blurY"), f.blurY);
    f.strength = number(s.find("strength"), f.strength);
    f.quality = int(number(s.find("quality"), f.quality));
    if (const Value* v = s.find("inner"); v && !v->isNull()) f.inner = v->toBool();
    return f;
}

// Entries that are not maps, or whose type is neither "glow" nor "shadow", are dropped; the rest
// keep their order.
engine::FilterList filtersFrom(const Value* list) {
    engine::FilterList out;
    if (!list || !list->isList()) return out;
    for (const Value& s : list->asList()) {
        if (!s.isMap()) continue;
        const std::string type = text(s.find("type"));
        if (type == "glow")
            out.emplace_back(glowFrom(s));
        else if (type == "shadow")
            out.emplace_back(shadowFrom(s));
    }
    return out;
}

// Copies one template key onto an element when the element has such a property and the
// value suits it; anything else is ignored.
void copyProperty(engine::DisplayObject& obj, const std::string& key, const Value& v) {
    const bool num = v.isNumber();
    if (key == "x" && num)
        obj.setX(v.toNumber());
    else if (key == "y" && num)
        obj.setY(v.toNumber());
    else if (key == "alpha" && num)
        obj.setAlpha(v.toNumber());
    else if (key == "rotation" && num)
        obj.setRotation(v.toNumber());
    else if (key == "scaleX" && num)
        obj.setScaleX(v.toNumber());
    else if (key == "scaleY" && num)
        obj.setScaleY(v.toNumber());
    else if (key == "visible" && v.isBool())
        obj.setVisible(v.asBool());
    else if (key == "name" && v.isText())
        obj.setName(v.asText());
    else if (auto* tf = dynamic_cast<engine::TextField*>(&obj)) {
        // Reached only for text fields. Width and height of a bitmap element are therefore not
        // copied here; redraw() hands them to the picture loader, which applies them once there is
        // a picture.
        if (key == "text" && v.isText())
            tf->setText(v.asText());
        else if (key == "width" && num)
            tf->setWidth(v.toNumber());
        else if (key == "height" && num)
            tf->setHeight(v.toNumber());
        else if (key == "multiline" && v.isBool())
            tf->setMultiline(v.asBool());
        else if (key == "wordWrap" && v.isBool())
            tf->setWordWrap(v.asBool());
        else if (key == "textColor" && num)
            tf->setTextColor(std::uint32_t(v.toNumber()));
        else if (key == "border" && v.isBool())
            tf->setBorder(v.asBool());
        else if (key == "background" && v.isBool())
            tf->setBackground(v.asBool());
        else if (key == "backgroundColor" && num)
            tf->setBackgroundColor(std::uint32_t(v.toNumber()));
    }
}

// Sets only what the template gives in the right type, so a size sent as text is ignored here,
// unlike in number(). An align value other than left, center or right is dropped too.
engine::TextFormat formatFrom(const Value& e) {
    engine::TextFormat f;
    // "_sans" and the other device-font names mean the game's own face.
    if (const std::string font = text(e.find("font")); !font.empty() && font[0] != '_') f.font = font;
    if (const Value* v = e.find("size"); v && v->isNumber()) f.size = v->toNumber();
    if (const Value* v = e.find("color"); v && v->isNumber()) f.color = std::uint32_t(v->toNumber());
    if (const Value* v = e.find("bold"); v && v->isBool()) f.bold = v->asBool();
    if (const Value* v = e.find("italic"); v && v->isBool()) f.italic = v->asBool();
    if (const Value* v = e.find("underline"); v && v->isBool()) f.underline = v->asBool();
    if (const std::string a = text(e.find("align")); a == "left" || a == "center" || a == "right") f.align = a;
    return f;
}

}  // namespace

// --- the view ---

class InterstitialAds::View {
public:
    // Builds the whole display tree once; later drawings only change pictures, sizes and
    // positions. Children are added from back to front: creative, frame, close button. The panel
    // and background stay hidden and parked off the stage until freeze().
    explicit View(InterstitialAds& owner) : owner_(owner) {
        panel = std::make_shared<engine::Sprite>();
        background = std::make_shared<engine::Sprite>();
        creative = std::make_shared<engine::Sprite>();
        creativeBmp = std::make_shared<engine::Bitmap>(nullptr, true);
        frameBmp = std::make_shared<engine::Bitmap>(nullptr, true);
        close = std::make_shared<engine::Sprite>();
        closeBmp = std::make_shared<engine::Bitmap>(nullptr, true);
        creative->addChild(creativeBmp);
        close->addChild(closeBmp);
        creative->setButtonMode(true);
        close->setButtonMode(true);
        frameBmp->setName("frame");
        creative->setName("creative");
        close->setName("btn_close");
        panel->setName("tallybrookInterstitial");
        // The frame lies over the creative but must not take its taps.
        frameHolder = std::make_shared<engine::Sprite>();
        frameHolder->setMouseEnabled(false);
        frameHolder->setMouseChildren(false);
        frameHolder->addChild(frameBmp);
        panel->addChild(creative);
        panel->addChild(frameHolder);
        panel->addChild(close);
        panel->setVisible(false);
        background->setVisible(false);
        panel->setX(kOffStage);
        background->setX(kOffStage);
        // Without a close picture the background is the way back to the app.
        background->addEventListener(engine::MouseEvent::MOUSE_DOWN, [this](engine::Event&) {
            // Only sets the flag; step() then plays the slide-out and fade before hide() runs.
            if (!closeBmp->bitmapData()) closing = true;
        });
    }

    ~View() {
        // The timer and the listeners hold a bare pointer to this view, so they have to be gone
        // before it is.
        engine::clearTimeout(freezeCall_);
        panel->removeEventListener(tickHandle_);
        creative->removeEventListener(creativeHandle_);
        close->removeEventListener(closeHandle_);
        // Nothing of a view that is gone may stay on the stage to be tapped.
        for (const std::shared_ptr<engine::DisplayObject>& o :
             {std::static_pointer_cast<engine::DisplayObject>(panel),
              std::static_pointer_cast<engine::DisplayObject>(background),
              std::static_pointer_cast<engine::DisplayObject>(screenshot)})
            if (o && o->parent()) o->parent()->removeChild(o);
    }

    // Can be called again at any time. While a freeze is pending the running timer keeps its first
    // delay, and a call during the closing animation clears closing, so step() moves the panel
    // back in.
    void show(const std::shared_ptr<engine::DisplayObject>& holder, int delayMs) {
        delay = delayMs;
        std::shared_ptr<engine::Stage> st = holder ? holder->stage() : nullptr;
        // A holder that is absent or not on a stage falls back to the stage of the facade's own
        // display object.
        if (!st)
            if (auto s = TallyBrook::STAGE.lock()) st = s->stage();
        if (hadStage_) {
            creative->removeEventListener(creativeHandle_);
            close->removeEventListener(closeHandle_);
        }
        stage_ = st;
        hadStage_ = hadStage_ || st != nullptr;
        creativeHandle_ =
            creative->addEventListener(engine::MouseEvent::MOUSE_DOWN, [this](engine::Event&) { onCreative(); });
        closeHandle_ =
            close->addEventListener(engine::MouseEvent::MOUSE_DOWN, [this](engine::Event&) { closing = true; });
        // Without data no timer starts, but the stage and the tap listeners are already set up for
        // a later call.
        if (!owner_.data_) return;
        // One timer at a time. When the panel is already up the timer still runs, and freeze()
        // then returns early.
        if (!pending) {
            pending = true;
            freezeCall_ = engine::setTimeout([this] { freeze(); }, delay);
        }
        closing = false;
    }

    // Runs when the timer from show() fires. The order matters: the picture is taken while the
    // app's children are still visible, then they are hidden, and only then do the ad's own layers
    // go on the stage.
    void freeze() {
        freezeCall_ = 0;
        pending = false;
        auto st = stage_.lock();
        // The stage is held weakly, so it may have gone during the delay; then nothing is shown.
        if (!st) return;
        // Already up: a second freeze would picture the panel and lose the app's hidden list.
        if (panel->parent()) return;
        if (!screenshot) screenshot = std::make_shared<engine::Bitmap>();
        // With no renderer running there is nothing to picture, so a plain white bitmap stands in
        // for the snapshot.
        if (engine::Render::initialized())
            screenshot->setBitmapData(engine::Render::renderer().snapshot(*st, 0xFFFFFF));
        else
            screenshot->setBitmapData(std::make_shared<engine::BitmapData>(1280, 768, false, 0xFFFFFFFF));
        // Remembers which children were hidden before the ad, so that hide() does not reveal
        // something the app had switched off.
        hiddenBefore_.clear();
        for (int i = 0; i < st->numChildren(); ++i) {
            auto child = st->getChildAt(i);
            if (!child->visible())
                hiddenBefore_.push_back(child);
            else
                child->setVisible(false);
        }
        // From back to front: the frozen picture, the coloured layer that fades in over it, and
        // the panel on top.
        st->addChild(screenshot);
        st->addChild(background);
        st->addChild(panel);
        panel->setY(kOffStage);
        opacity = 0;
        LocTALLYBROOK::INS().loadCookiesOrUseOSlangOrSetDefault();
        // The layout is in units of 1280 by 960; each axis is scaled on its own to fit the stage,
        // so proportions may change.
        panel->setScaleX(st->stageWidth() / DEFAULT_MC_WIDTH);
        panel->setScaleY(st->stageHeight() / DEFAULT_MC_HEIGHT);
        panel->setX(0);
        background->setX(0);
        panel->setVisible(true);
        background->setVisible(true);
        drawBackground();
        // Done again here because the close picture may have arrived since redraw(), and centring
        // depends on its size.
        placeClose();
        tickHandle_ = panel->addEventListener(engine::DisplayEvents::ENTER_FRAME, [this](engine::Event&) { step(); });
    }

    // One animation frame. Opening fades the background first and slides the panel after; closing
    // runs the other way round, slide and then fade, and ends in hide(). The limits 0.1 and 3 are
    // repeated in phase() and must change together with it.
    void step() {
        if (!panel->parent()) return;
        if (!closing) {
            if (target - opacity > 0.1) {
                // Adds a fixed 0.02 plus a tenth of the gap. From 0 to a target of 1 the opacity
                // goes 0.12, 0.228 and so on, and stops after 14 frames at about 0.93, once the
                // gap is no more than 0.1.
                opacity += 0.02 + (target - opacity) / 10;
                drawBackground();
            } else if (std::abs(panel->y()) >= 3) {
                // Leaves a third of the distance each frame: 5000, 1667, 556, 185, 62, 21, 7, 2.3.
                // After seven frames the panel is less than 3 units from its place and stops.
                panel->setY(panel->y() - panel->y() / 1.5);
            }
            return;
        }
        // Leaves upwards, covering a quarter of the remaining way to -800 each frame: from 0 to
        // -200, -350, -462.5. Within 30 units it stops and the fade begins.
        if (std::abs(-800 - panel->y()) > 30) {
            panel->setY(panel->y() + (-800 - panel->y()) / 4);
        } else if (opacity > 0) {
            // The fixed 0.02 makes sure the value gets to zero; a tenth of the rest alone would
            // only come ever closer. The last step may go slightly below zero, which
            // drawBackground() clamps.
            opacity += -0.02 - opacity / 10;
            drawBackground();
        } else {
            hide();
        }
    }

    void onCreative() {
        if (!panel->parent()) return;
        // The callback gets a pointer to this copy and not to shownGame, since new data arriving
        // during the call would make redraw() overwrite shownGame. The pointer is good only for
        // the length of the call.
        const Value game = shownGame ? *shownGame : Value();
        if (owner_.onClick_) owner_.onClick_(shownGame ? &game : nullptr);
        hide();
    }

    // Takes the ad down at once, without animation. Reached at the end of the closing fade and
    // straight from a tap on the creative. It does nothing until show() has found a stage at least
    // once.
    void hide() {
        if (!hadStage_) return;
        pending = false;
        // A show() made while the ad was up has armed another freeze; left running, it would bring
        // the ad back just after it was dismissed.
        engine::clearTimeout(freezeCall_);
        freezeCall_ = 0;
        panel->setVisible(false);
        background->setVisible(false);
        panel->setX(kOffStage);
        background->setX(kOffStage);
        panel->removeEventListener(tickHandle_);
        tickHandle_ = {};
        // Read before the panel is removed, since both the event and the restoring below depend on
        // it. Listeners of the event run while the panel is still on the stage and the app's
        // children are still hidden.
        const bool wasUp = panel->parent() != nullptr;
        if (wasUp) TallyBrook::DISPACHER().dispatchEvent(engine::Event(TallyBrook::INTERSTITIAL_DISMISSED));
        if (auto st = stage_.lock(); st && wasUp) {
            for (int i = 0; i < st->numChildren(); ++i) {
                auto child = st->getChildAt(i);
                if (child == screenshot || child == background || child == panel) continue;
                const bool wasHidden =
                    std::any_of(hiddenBefore_.begin(), hiddenBefore_.end(),
                                [&](const std::weak_ptr<engine::DisplayObject>& h) { return h.lock() == child; });
                // Everything not on the list becomes visible, including children the app added
                // while the ad was up.
                if (!wasHidden) child->setVisible(true);
            }
        }
        hiddenBefore_.clear();
        if (screenshot && screenshot->parent()) screenshot->parent()->removeChild(screenshot);
        if (background->parent()) background->parent()->removeChild(background);
        if (panel->parent()) panel->parent()->removeChild(panel);
        closing = false;
        // New data that came in without a drawing left redrawed false; it is laid out now, ready
        // for the next show().
        if (!redrawed) owner_.redraw();
    }

    void drawBackground() {
        auto st = stage_.lock();
        auto& g = background->graphics();
        g.clear();
        if (!st) return;
        // The clamp covers the closing fade, which can end just below 0, and a template opacity
        // above 100 percent.
        g.beginFill(bgColor, std::clamp(opacity, 0.0, 1.0));
        g.drawRect(0, 0, st->stageWidth(), st->stageHeight());
        g.endFill();
    }

    // Centres the close button on its point with the size it has now.
    void placeClose() {
        close->setX(closeCentreX - closeBmp->width() / 2);
        close->setY(closeCentreY - closeBmp->height() / 2);
    }

    InterstitialAds& owner_;
    std::shared_ptr<engine::Sprite> panel, background, creative, frameHolder, close;
    std::shared_ptr<engine::Bitmap> creativeBmp, frameBmp, closeBmp, screenshot;
    std::vector<std::shared_ptr<engine::DisplayObject>> elements;
    // The game of the last drawing, kept apart from data_ so that a tap reports what is on the
    // screen even when newer data has come in undrawn.
    std::optional<Value> shownGame;
    std::string creativeName;
    int delay = 100;
    // opacity is the background's present value and target the one it fades to, both on a scale
    // where 1 is opaque. The close centre is in panel units and is kept so that placeClose() can
    // run again when the button's size changes.
    double opacity = 0, target = 1, closeCentreX = 0, closeCentreY = 0;
    std::uint32_t bgColor = 0;
    // closing turns step() towards hiding, pending means the freeze timer is running, and redrawed
    // is false while data_ holds games that have not been laid out.
    bool closing = false, pending = false, redrawed = false;

private:
    std::weak_ptr<engine::Stage> stage_;
    // Turns true with the first stage found and stays so, even if that stage is later gone.
    bool hadStage_ = false;
    // Weak, so the list does not keep alive a child that the app drops while the ad is up.
    std::vector<std::weak_ptr<engine::DisplayObject>> hiddenBefore_;
    engine::TimeoutId freezeCall_ = 0;
    engine::ListenerHandle creativeHandle_, closeHandle_, tickHandle_;
};

// --- the data ---

InterstitialAds::InterstitialAds(const std::string& /*gameKey*/, ClickReport onClick)
    : onClick_(std::move(onClick)),
      folder_(CacheFolder::probe(SUBFOLDER, TallyBrookConsent::storageSupported())),
      pic_(std::make_unique<PicLoader>(folder_.root() == engine::FileRoot::Documents)) {
    // The ratio has to be known before redraw() at the end of the constructor, which picks
    // pictures by it.
    const auto& facts = engine::DeviceInfo::facts();
    screenRatio_ = screenRatioFor(facts.fullScreenWidth, facts.fullScreenHeight);
    view_ = std::make_unique<View>(*this);
    if (folder_.usable()) {
        const std::string path = folder_.pathOf(DATA_FILE);
        if (engine::FileRoots::exists(folder_.root(), path)) {
            const auto textOr = engine::FileRoots::readUTF(folder_.root(), path);
            if (textOr && !textOr->empty()) {
                // Text that is not JSON counts as no data: start-up goes on.
                if (auto parsed = engine::parseJson(*textOr))
                    data_ = std::move(*parsed);
                else
                    engine::log("[InterstitialAds] data.jst is not JSON, ignored");
            }
        }
    }
    // Lays out cached data, if there was any, so that show() can work before the server has
    // answered. With no data it returns at once.
    redraw();
}

// Defined here and not in the header because destroying view_ needs the complete View class, which
// only this file has.
InterstitialAds::~InterstitialAds() = default;

// 100 stands for a 4:3 screen: 1280 by 960 gives 100, 1920 by 1080 gives 133. A height of zero or
// less counts as 4:3.
int InterstitialAds::screenRatioFor(double w, double h) {
    if (h <= 0) return 100;
    // The tiny addend keeps a result such as 99.9999999999 from being cut to 99 by the conversion
    // to an integer.
    return int(100.0 * (w / h) / (double(DEFAULT_MC_WIDTH) / DEFAULT_MC_HEIGHT) + 1e-9);
}

int InterstitialAds::nearestIndex(const std::vector<std::optional<int>>& ratios, int screenRatio) {
    if (ratios.empty()) return -1;
    int best = -1;
    int bestDistance = 1000;
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        if (!ratios[i]) continue;
        const int d = std::abs(*ratios[i] - screenRatio);
        // The "or equal" makes the later entry win a tie: for 120 and 140 against a screen of 130
        // both are 10 away, and index 1 is chosen.
        if (d <= bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    // A list that is not empty always gives a usable index; only an empty one gives -1.
    return best < 0 || bestDistance >= 1000 ? 0 : best;
}

std::optional<int> InterstitialAds::ratioOfAddress(const std::string& address) {
    if (address.size() < 7) return std::nullopt;
    // Takes the first three of the last seven characters. A five-character extension shifts that
    // window: "frame_133.jpeg" yields "33.", which is not all digits, so there is no ratio.
    const std::string digits = address.substr(address.size() - 7, 3);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return std::stoi(digits);
}

// Both checks come before any change, so bad data leaves the present ad and the cache as they
// were.
void InterstitialAds::newGamesListFromServer(const engine::Value& data, bool redraw) {
    if (data.isNull()) {
        engine::log("\t!!!ERRROR!!!\t[InterstitialAds]::newGamesListFromServer(): got NULL data!");
        return;
    }
    if (!firstGame(&data)) {
        engine::log(
            "\t!!!ERRROR!!!\t[InterstitialAds]::newGamesListFromServer(): got corrupted data (!games or games "
            "total=0)!");
        return;
    }
    // Set before the optional drawing: if the caller asks for none, this makes hide() catch up
    // later.
    view_->redrawed = false;
    data_ = data;
    if (TallyBrookConsent::storageSupported()) writeCache();
    if (redraw) this->redraw();
}

// Call only once data_ is set, as it is read without a check. A folder that cannot be used just
// means there is no cache.
void InterstitialAds::writeCache() {
    if (!folder_.usable()) return;
    const std::string textOut = engine::toJson(*data_);
    // Over 65,535 bytes the length-prefixed form cannot hold it; the data stays in memory.
    if (!engine::FileRoots::writeUTF(folder_.root(), folder_.pathOf(DATA_FILE), textOut))
        engine::log("[InterstitialAds] could not write data.jst (" + std::to_string(textOut.size()) + " bytes)");
}

// Lays out the first game by the template, in panel units of 1280 by 960. Without a game nothing
// changes; without a template the game is still taken over for tap reports, but the old layout
// stays.
void InterstitialAds::redraw() {
    View& v = *view_;
    const Value* game = firstGame(DATA());
    if (!game) return;
    v.shownGame = *game;
    v.redrawed = true;
    const Value* tpl = field(DATA(), "frame_template");
    if (!tpl || !tpl->isMap()) return;

    const double fillW = number(tpl->find("fill_width")), fillH = number(tpl->find("fill_height"));
    // The template gives the frame's size in percent of the panel, cut to whole units: 80 and 80
    // make 1024 by 768.
    const double fw = double(int(DEFAULT_MC_WIDTH * fillW / 100)), fh = double(int(DEFAULT_MC_HEIGHT * fillH / 100));
    v.bgColor = std::uint32_t(number(tpl->find("bg_color"), 0));
    // Percent to a fraction, with a missing value meaning fully opaque: 80 becomes 0.8.
    v.target = number(tpl->find("bg_alpha"), 100) / 100;

    // The creative nearest the screen's shape.
    v.creativeName.clear();
    if (const Value* set = field(game, "creative_set"); set && set->isList() && !set->asList().empty()) {
        std::vector<std::optional<int>> ratios;
        for (const Value& c : set->asList()) {
            const Value* r = field(&c, "ratio");
            // An unusable ratio still takes a slot, so the index found below fits the creative
            // set.
            ratios.push_back(r && (r->isNumber() || r->isText()) ? std::optional<int>(int(number(r))) : std::nullopt);
        }
        const int i = nearestIndex(ratios, screenRatio_);
        v.creativeName = text(field(&set->asList()[std::size_t(std::max(i, 0))], "creative_url"));
    }
    pic_->replaceBmd(v.creativeBmp, int(fw - 4), int(fh - 4), v.creativeName);

    double cx = number(tpl->find("x_offset")) + kBorder, cy = number(tpl->find("y_offset")) + kBorder;
    const std::string xa = text(tpl->find("x_align")), ya = text(tpl->find("y_align"));
    // Alignment shares out the space the frame leaves free. At a fill width of 80 that is 256
    // units: center adds 128, right adds 256, and any other value adds nothing, which means left.
    // The vertical axis works the same way.
    if (xa == "center")
        cx += DEFAULT_MC_WIDTH * (1 - fillW / 100) * 0.5;
    else if (xa == "right")
        cx += DEFAULT_MC_WIDTH * (1 - fillW / 100);
    if (ya == "center")
        cy += DEFAULT_MC_HEIGHT * (1 - fillH / 100) * 0.5;
    else if (ya == "bottom")
        cy += DEFAULT_MC_HEIGHT * (1 - fillH / 100);
    v.creative->setX(cx);
    v.creative->setY(cy);

    // True for 16:9 screens (133), false for 16:10 (120) and 3:2 (112); it picks between the two
    // sets of built-in pictures.
    const bool wide = screenRatio_ > 123;
    std::string framePic = wide ? PicLoader::FRAME_DEFAULT_177 : PicLoader::FRAME_DEFAULT_150;
    // A missing key or the word "default" keeps the built-in frame. Any other value has to be a
    // list of addresses; if it is not, the name comes out empty and replaceBmd() leaves the bitmap
    // alone.
    if (const Value* pf = tpl->find("pic_frame"); pf && !(pf->isText() && pf->asText() == "default"))
        framePic = nearestAddress(pf, screenRatio_);
    const double frameX = cx - kBorder, frameY = cy - kBorder;
    pic_->replaceBmd(v.frameBmp, int(fw - 4), int(fh - 4), framePic);
    v.frameBmp->setX(frameX);
    v.frameBmp->setY(frameY);
    // A picture already in memory has just been given the creative's size; it is stretched here to
    // the full frame, 2 units beyond the creative on each side.
    if (pic_->inMemory(framePic)) {
        v.frameBmp->setWidth(fw);
        v.frameBmp->setHeight(fh);
    }

    std::string closePic = wide ? PicLoader::CLOSE_DEFAULT_177 : PicLoader::CLOSE_DEFAULT_150;
    if (const Value* pc = tpl->find("pic_btn_close"); pc && !(pc->isText() && pc->asText() == "default"))
        closePic = nearestAddress(pc, screenRatio_);
    // In percent, where zero or a missing value means the natural size.
    const double scale = number(tpl->find("btn_close_scale"));
    v.closeBmp->setScaleX(scale ? scale / 100 : 1);
    v.closeBmp->setScaleY(scale ? scale / 100 : 1);
    pic_->replaceBmd(v.closeBmp, -1, -1, closePic);
    // The button's centre is given in percent of the frame: with the frame at 128, a width of 1024
    // and a value of 100, it lies at 1152, on the right edge.
    v.closeCentreX = frameX + fw * number(tpl->find("btn_close_x")) / 100;
    v.closeCentreY = frameY + fh * number(tpl->find("btn_close_y")) / 100;
    v.placeClose();

    // The extras of the previous drawing go first, or each redraw would pile another set on the
    // panel.
    for (auto& e : v.elements) v.panel->removeChild(e);
    v.elements.clear();
    if (const Value* list = tpl->find("additional_elements"); list && list->isList()) {
        for (const Value& e : list->asList()) {
            if (!e.isMap()) continue;
            const std::string type = text(e.find("type"));
            std::shared_ptr<engine::DisplayObject> obj;
            if (type == "bmp") {
                obj = std::make_shared<engine::Bitmap>(nullptr, true);
            } else if (type == "txt") {
                auto tf = std::make_shared<engine::TextField>();
                tf->setSelectable(false);
                // The text lies above the creative and close button, so it must let their taps
                // through.
                tf->setMouseEnabled(false);
                obj = tf;
            } else {
                continue;
            }
            for (const auto& [key, value] : e.asMap()) copyProperty(*obj, key, value);
            if (auto bmp = std::dynamic_pointer_cast<engine::Bitmap>(obj)) {
                if (const std::string name = text(e.find("bmd")); !name.empty())
                    pic_->replaceBmd(bmp, int(number(e.find("width"), -1)), int(number(e.find("height"), -1)), name);
            } else if (auto tf = std::dynamic_pointer_cast<engine::TextField>(obj)) {
                tf->setTextFormat(formatFrom(e));
                tf->setDefaultTextFormat(formatFrom(e));
            }
            // The x copied from the template acts as an offset from a point given in percent of
            // the frame. With x 10, xi 50, the frame at 128 and a width of 1024, the result is 10
            // + 128 + 512 = 650. This must therefore follow copyProperty().
            obj->setX(obj->x() + frameX + fw * number(e.find("xi")) / 100);
            obj->setY(obj->y() + frameY + fh * number(e.find("yi")) / 100);
            obj->setFilters(filtersFrom(e.find("filtersArr")));
            v.panel->addChild(obj);
            v.elements.push_back(obj);
        }
    }
}

void InterstitialAds::show(const std::shared_ptr<engine::DisplayObject>& holder, int delayMs) {
    view_->show(holder, delayMs);
}

// The order of the tests decides: a show() repeated while the ad is up reports Pending until its
// timer fires.
InterstitialAds::Phase InterstitialAds::phase() const {
    const View& v = *view_;
    if (v.pending) return Phase::Pending;
    if (!v.panel->parent()) return Phase::Hidden;
    if (v.closing) return Phase::Closing;
    if (v.target - v.opacity > 0.1 || std::abs(v.panel->y()) >= 3) return Phase::Opening;
    return Phase::Shown;
}

bool InterstitialAds::redrawed() const { return view_->redrawed; }
std::shared_ptr<engine::Sprite> InterstitialAds::panel() const { return view_->panel; }
std::shared_ptr<engine::Sprite> InterstitialAds::background() const { return view_->background; }
std::shared_ptr<engine::Sprite> InterstitialAds::creative() const { return view_->creative; }
std::shared_ptr<engine::Bitmap> InterstitialAds::creativeBitmap() const { return view_->creativeBmp; }
std::shared_ptr<engine::Bitmap> InterstitialAds::frameBitmap() const { return view_->frameBmp; }
std::shared_ptr<engine::Sprite> InterstitialAds::closeButton() const { return view_->close; }
std::shared_ptr<engine::Bitmap> InterstitialAds::closeBitmap() const { return view_->closeBmp; }
// Null until the first freeze; later ads reuse the same bitmap with a new picture.
std::shared_ptr<engine::Bitmap> InterstitialAds::screenshot() const { return view_->screenshot; }
// The raw animation value, not clamped as it is for drawing, so it may be slightly below 0 after a
// closing fade.
double InterstitialAds::backgroundOpacity() const { return view_->opacity; }
double InterstitialAds::backgroundTargetOpacity() const { return view_->target; }
const std::string& InterstitialAds::creativeName() const { return view_->creativeName; }
