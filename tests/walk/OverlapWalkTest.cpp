// A walk over every screen of both games and every panel, reached from the start screen by
// presses: on each, no two visible controls that take presses overlap by more than a few
// pixels, and a press at each visible control's centre reaches that control, not one above
// it. Controls under a panel that covers the screen (a modal prompt, a popup) are left out,
// since nothing beneath such a panel may take a press.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PublisherSim.h"
#include "engine/device/NetworkState.h"
#include "engine/net/RecordingUrlOpener.h"
#include "src/shell/LeaveUi.h"
#include "src/shell/NNetwork.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/construct/MoreGamesApp.h"
#include "engine/display/BitmapData.h"
#include "engine/display/InteractiveObject.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "src/localization/McComboBox.h"
#include "src/shell/main.h"
#include "src/studio/Game3.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/MachineTube.h"
#include "src/studio/ShowSkin.h"
#include "src/studio/Symbol310_518.h"
#include "src/studio/Symbol7copy3_538.h"
#include "tests/support/StoredConsent.h"
#include "tests/walk/Route.h"

namespace {

using engine::DisplayObject;
using engine::InteractiveObject;
using engine::Point;
using engine::Rectangle;

constexpr double STEP = 2;            // grid of the sampled points, in stage pixels
constexpr double FEW_PIXELS = 4;      // an overlap thinner than this either way is let pass
constexpr double LAYER_SHARE = 0.6;   // a pressable object covering this much of the stage is a layer
constexpr double SHOWN_ALPHA = 0.02;  // fainter than this counts as not shown
constexpr double SETTLE_MS = 2100;
constexpr std::uint32_t BOARD_ALPHA = 230;  // more opaque than this is the slot page's board    // the root's fade mask takes presses for two seconds

// Failures that belong to screens another change is mending, each with the control it names.
struct Known {
    const char* stop;
    const char* control;
    const char* why;
};
// None at present; an entry reads {"stop", "control path", "why"} and names the control.
const std::vector<Known> KNOWN = {};

bool isKnown(const std::string& stop, const std::string& failure) {
    for (const Known& k : KNOWN)
        if (*k.control && stop.find(k.stop) != std::string::npos && failure.find(k.control) != std::string::npos)
            return true;
    return false;
}

// The harness's path of an object: from the root (which goes unnamed), or from the stage with
// "stage." first for what stands beside the root.
std::string pathOf(const DisplayObject& o) {
    std::vector<std::string> parts;
    const DisplayObject* p = &o;
    for (; p && p->parentRaw() && p->parentRaw()->parentRaw(); p = p->parentRaw()) {
        std::string name = p->name();
        if (name.empty()) {
            const auto* parent = p->parentRaw();
            for (int i = 0; i < parent->numChildren(); ++i)
                if (parent->getChildAt(i).get() == p) name = "#" + std::to_string(i);
        }
        parts.push_back(name);
    }
    std::string out;
    if (p && !dynamic_cast<const main*>(p)) out = "stage." + (p->name().empty() ? std::string("?") : p->name());
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : ".") + *it;
    return out;
}

bool shown(const DisplayObject& o) {
    const DisplayObject* p = &o;
    for (; p && p->parentRaw(); p = p->parentRaw())
        if (!p->visible() || p->alpha() <= SHOWN_ALPHA || p->isMask() || p->scaleX() == 0 || p->scaleY() == 0)
            return false;
    return p && dynamic_cast<const engine::Stage*>(p);
}

// The pointer can make it a target: it takes presses and no ancestor keeps them for itself.
bool targetable(const InteractiveObject& o) {
    if (!o.mouseEnabled()) return false;
    for (const auto* p = o.parentRaw(); p; p = p->parentRaw())
        if (!p->mouseChildren()) return false;
    return true;
}

// Names that the screens' own press dispatchers act on (they listen once on themselves).
bool controlName(const std::string& name) {
    static const std::regex pattern(
        "^(bt|btn)[A-Za-z0-9_]*$|^[a-z][A-Za-z0-9_]*(Bt|Btn|_bt|_btn)[0-9]*$|^b[1-4]$|^cc$");
    return std::regex_match(name, pattern);
}

bool pressable(const InteractiveObject& o) {
    if (auto* b = dynamic_cast<const engine::SimpleButton*>(&o)) return b->enabled();
    if (auto* s = dynamic_cast<const engine::Sprite*>(&o); s && s->buttonMode()) return true;
    for (const char* type : {engine::MouseEvent::MOUSE_DOWN, engine::MouseEvent::MOUSE_UP, engine::MouseEvent::CLICK})
        if (o.hasEventListener(type)) return true;
    return controlName(o.name());
}

bool isAncestor(const DisplayObject& a, const DisplayObject& of) {
    for (const DisplayObject* p = of.parentRaw(); p; p = p->parentRaw())
        if (p == &a) return true;
    return false;
}

Rectangle intersect(const Rectangle& a, const Rectangle& b) {
    const double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const double r = std::min(a.right(), b.right()), d = std::min(a.bottom(), b.bottom());
    return r > l && d > t ? Rectangle{l, t, r - l, d - t} : Rectangle{};
}

struct Control {
    std::shared_ptr<InteractiveObject> object;
    std::string path;
    Rectangle box;  // on the stage, cut to the stage and to every mask above it
    bool layer = false;
};

// Whether the object's shown drawing (hidden children left out, as the pointer leaves them out)
// is at the stage point.
bool drawnAt(const DisplayObject& o, Point p) {
    const engine::Matrix m = o.concatenatedMatrix();
    if (m.determinant() == 0) return false;
    return o.hitSubtree(m.inverted().apply(p), true);
}

// Whether a press at p lands on the control's drawing (inside every mask above it).
bool onFace(const Control& c, Point p) {
    if (!c.box.contains(p.x, p.y) || !drawnAt(*c.object, p)) return false;
    for (const DisplayObject* a = c.object.get(); a; a = a->parentRaw())
        if (const auto& mask = a->mask(); mask && !mask->hitTestPoint(p.x, p.y, true)) return false;
    return true;
}

// Stage points where both objects are drawn, on a grid of STEP.
int drawnOverlap(const DisplayObject& a, const DisplayObject& b) {
    const Rectangle both = intersect(a.getBounds(nullptr), b.getBounds(nullptr));
    int points = 0;
    for (double y = both.y + STEP / 2; y < both.bottom(); y += STEP)
        for (double x = both.x + STEP / 2; x < both.right(); x += STEP)
            if (drawnAt(a, {x, y}) && drawnAt(b, {x, y})) ++points;
    return points;
}

class Walker {
public:
    explicit Walker(engine::Stage& stage) : stage_(stage) {}

    // The failures on the screen as it stands.
    std::vector<std::string> check() {
        controls_.clear();
        collect(stage_);
        std::vector<std::string> failures;
        std::vector<const Control*> open;
        for (const Control& c : controls_) {
            if (c.layer) continue;
            auto face = facePoint(c);
            if (!face) continue;  // nothing of it on the screen
            auto target = stage_.targetAt(face->x, face->y);
            if (target.get() == c.object.get() || (target && isAncestor(*c.object, *target))) {
                if (const Control* panel = panelOver(c, *face)) {
                    std::ostringstream out;
                    out << c.path << " takes a press at (" << face->x << ", " << face->y << ") beneath the panel "
                        << panel->path;
                    failures.push_back(out.str());
                }
                open.push_back(&c);
                continue;
            }
            if (underLayer(*target, c)) continue;
            std::ostringstream out;
            out << "a press at the centre of " << c.path << " (" << face->x << ", " << face->y << ") reaches "
                << (target ? pathOf(*target) : std::string("nothing"));
            failures.push_back(out.str());
        }
        for (size_t i = 0; i < open.size(); ++i)
            for (size_t j = i + 1; j < open.size(); ++j) {
                const Control& a = *open[i];
                const Control& b = *open[j];
                if (isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object)) continue;
                const Rectangle both = intersect(a.box, b.box);
                if (both.isEmpty()) continue;
                double l = 1e9, t = 1e9, r = -1e9, d = -1e9;
                int points = 0;
                for (double y = both.y + STEP / 2; y < both.bottom(); y += STEP)
                    for (double x = both.x + STEP / 2; x < both.right(); x += STEP)
                        if (onFace(a, {x, y}) && onFace(b, {x, y})) {
                            ++points;
                            l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), d = std::max(d, y);
                        }
                if (points == 0 || std::min(r - l, d - t) + STEP <= FEW_PIXELS) continue;
                std::ostringstream out;
                out << a.path << " and " << b.path << " overlap over " << (r - l + STEP) << " x " << (d - t + STEP)
                    << " px at (" << l << ", " << t << ")";
                failures.push_back(out.str());
            }
        return failures;
    }

private:
    engine::Stage& stage_;
    std::vector<Control> controls_;

    void collect(const engine::DisplayObjectContainer& parent) {
        for (int i = 0; i < parent.numChildren(); ++i) {
            auto child = parent.getChildAt(i);
            if (!child || !child->visible() || child->isMask()) continue;
            if (auto io = std::dynamic_pointer_cast<InteractiveObject>(child);
                io && shown(*io) && targetable(*io) && pressable(*io))
                add(io);
            if (auto c = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child)) collect(*c);
        }
    }

    void add(const std::shared_ptr<InteractiveObject>& o) {
        Rectangle box = intersect(o->getBounds(nullptr), {0, 0, stage_.stageWidth(), stage_.stageHeight()});
        for (const DisplayObject* a = o.get(); a && !box.isEmpty(); a = a->parentRaw())
            if (const auto& mask = a->mask()) box = intersect(box, mask->getBounds(nullptr));
        if (box.isEmpty()) return;
        const bool layer = box.width * box.height >= LAYER_SHARE * stage_.stageWidth() * stage_.stageHeight();
        controls_.push_back({o, pathOf(*o), box, layer});
    }

    // The control's centre, or the point of its face nearest to it when the centre is bare.
    std::optional<Point> facePoint(const Control& c) const {
        const Point centre{c.box.x + c.box.width / 2, c.box.y + c.box.height / 2};
        if (onFace(c, centre)) return centre;
        std::optional<Point> best;
        double bestDistance = 1e18;
        for (double y = c.box.y + STEP / 2; y < c.box.bottom(); y += STEP)
            for (double x = c.box.x + STEP / 2; x < c.box.right(); x += STEP) {
                const double d = (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y);
                if (d < bestDistance && onFace(c, {x, y})) {
                    bestDistance = d;
                    best = Point{x, y};
                }
            }
        return best;
    }

    // A panel drawn above the control whose box holds the point: there, nothing beneath the
    // panel may take a press, not even through the gaps of its rounded corners.
    const Control* panelOver(const Control& c, Point p) const {
        for (const Control& l : controls_)
            if (l.layer && !isAncestor(*l.object, *c.object) && l.box.contains(p.x, p.y) && paintedAbove(*l.object, *c.object))
                return &l;
        return nullptr;
    }

    // Whether `a` is drawn after `b` (neither holding the other).
    static bool paintedAbove(const DisplayObject& a, const DisplayObject& b) {
        auto chain = [](const DisplayObject& o) {
            std::vector<const DisplayObject*> out;
            for (const DisplayObject* p = &o; p; p = p->parentRaw()) out.insert(out.begin(), p);
            return out;
        };
        const auto ca = chain(a), cb = chain(b);
        size_t i = 0;
        while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
        if (i == 0 || i == ca.size() || i == cb.size()) return false;
        const engine::DisplayObjectContainer* parent = ca[i]->parentRaw();
        auto index = [parent](const DisplayObject* child) {
            for (int k = 0; k < parent->numChildren(); ++k)
                if (parent->getChildAt(k).get() == child) return k;
            return -1;
        };
        return index(ca[i]) > index(cb[i]);
    }

    // The press went to a layer above the control (a panel over the screen), or into one.
    bool underLayer(const InteractiveObject& target, const Control& c) const {
        for (const DisplayObject* p = &target; p; p = p->parentRaw()) {
            if (isAncestor(*p, *c.object) || p == c.object.get()) return false;
            for (const Control& l : controls_)
                if (l.layer && l.object.get() == p) return true;
            const Rectangle b = p->getBounds(nullptr);
            if (p->parentRaw() && b.width * b.height >= LAYER_SHARE * stage_.stageWidth() * stage_.stageHeight() &&
                dynamic_cast<const engine::DisplayObjectContainer*>(p))
                return true;
        }
        return false;
    }
};

class OverlapWalk : public ::testing::Test {
protected:
    explicit OverlapWalk(GameHarness::Options options = {}) : game(std::move(options)) {}

    // Checks the screen as it stands, under the name `stop`.
    void look(const std::string& stop) {
        game.advance(SETTLE_MS);
        route.shot("walk-" + stop);
        std::vector<std::string> failures = Walker(game.stage()).check();
        std::string report;
        for (const std::string& f : failures)
            if (!isKnown(stop, f)) report += "\n  " + f;
        EXPECT_TRUE(report.empty()) << "on " << stop << ":" << report;
    }

    // The player fits the machine's four parts: each carried from the tray to its place and
    // tapped in.
    void assemble(Symbol310_518& machine) {
        game.advance(2100);  // the parts tray comes in
        auto parts = machine.getChildAs<engine::DisplayObjectContainer>("panel");
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE("part " + std::to_string(n));
            ASSERT_TRUE(route.pressObject(parts->getChildByName("item" + std::to_string(n))));
            ASSERT_EQ(machine.carriedPart, n);
            if (n < 4) {
                auto hit = machine.tube(n)->getChildByName("hit1");
                route.pressObject(hit);  // in it goes
                game.advance(400);
                route.pressObject(hit);  // and is tapped home
                game.advance(1000);
                if (n == 1) {
                    route.pressObject(machine.mixer()->getChildByName("hit1"));
                    game.advance(500);
                }
            } else {
                route.pressAt(machine.mixer()->localToGlobal({200, 120}));
                game.advance(200);
            }
            game.advance(1200);
        }
    }

    // The toggles stand clear of the spa's tool tray (no control itself, only its tools are).
    void togglesClearOfTheSpaTray() {
        auto tray = game.find("cleanbg.panel");
        ASSERT_TRUE(tray);
        for (const char* toggle : {"sfxbtn", "musicBt"})
            EXPECT_EQ(drawnOverlap(*game.find(toggle), *tray), 0) << toggle;
    }

    // The toggles stand on the slot page's veil, not on its board: the page's background is
    // one picture (a see-through veil over the screen with an opaque board), so a toggle's
    // drawn points must show the veil's alpha there.
    void togglesClearOfTheSlotBoard() {
        auto bg = game.find("slotMc2.bg");
        ASSERT_TRUE(bg);
        auto page = std::make_shared<engine::BitmapData>(1280, 768, true, 0);
        page->draw(*bg, bg->concatenatedMatrix());
        for (const char* toggle : {"sfxbtn", "musicBt"}) {
            auto t = game.find(toggle);
            ASSERT_TRUE(t && shown(*t)) << toggle;
            const Rectangle box = t->getBounds(nullptr);
            int onBoard = 0;
            for (double y = box.y + STEP / 2; y < box.bottom(); y += STEP)
                for (double x = box.x + STEP / 2; x < box.right(); x += STEP)
                    if (x >= 0 && y >= 0 && x < 1280 && y < 768 && drawnAt(*t, {x, y}) &&
                        (page->getPixel32(int(x), int(y)) >> 24) > BOARD_ALPHA)
                        ++onBoard;
            EXPECT_EQ(onBoard, 0) << toggle << " sits on the slot page's board";
        }
    }

    GameHarness game;
    Route route{game};
};

constexpr const char* GAME_KEY = "0123456789abcdef0123456789abcdef";

// One loopback publisher for the file, started on first use.
pubsim::PublisherSim& publisher() {
    static pubsim::PublisherSim sim;
    if (!sim.running()) sim.start(0);
    return sim;
}

// A build with a game key, its servers at the loopback publisher: the more-games link shows,
// the panel opens, the pause panel carries the banner.
class OverlapWalkWithPublisher : public OverlapWalk {
protected:
    OverlapWalkWithPublisher() : OverlapWalk(options()) {}
    ~OverlapWalkWithPublisher() override { engine::UrlOpener::setCurrent(nullptr); }
    static GameHarness::Options options() {
        GameHarness::Options o;
        o.publisherBase = publisher().baseUrl();
        o.gameKey = GAME_KEY;
        return o;
    }
    void SetUp() override { engine::UrlOpener::setCurrent(&opener); }
    bool settleUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i) game.settle(1, 100);
        return done();
    }
    engine::RecordingUrlOpener opener;
};

// A network that is down, as the system's monitor reports it.
class OfflineNetwork : public engine::NetworkState {
public:
    bool networkAvailable() const override { return false; }
    Connectivity connectivity() const override { return Connectivity::Local; }
    void pump() override {}
};

class OverlapWalkOffline : public OverlapWalk {
protected:
    OverlapWalkOffline() : OverlapWalk(options()) {}
    ~OverlapWalkOffline() override {
        engine::NetworkState::install(nullptr);
        NNetwork::resetForTests();
    }
    static GameHarness::Options options() {
        engine::NetworkState::install(std::make_shared<OfflineNetwork>());
        GameHarness::Options o;
        o.publisherBase = "http://127.0.0.1:9/";  // refused at once
        o.gameKey = GAME_KEY;
        return o;
    }
};

TEST_F(OverlapWalk, StartModeChoiceAndChooser) {
    ASSERT_TRUE(route.toStart());
    look("start");
    // The language picker's list, open under the pointer (or, if the pointer is not enough,
    // after a press on the box).
    auto holder = game.findAs<engine::DisplayObjectContainer>("langBox");
    ASSERT_TRUE(holder);
    std::shared_ptr<McComboBox> picker;
    for (int i = 0; i < holder->numChildren() && !picker; ++i)
        picker = std::dynamic_pointer_cast<McComboBox>(holder->getChildAt(i));
    ASSERT_TRUE(picker && picker->popup());
    // The closed box's caption (the picker's box reaches over its hidden list too).
    const Point box = Route::centre(*picker->getChildByName("txt"));
    route.move(box.x, box.y);
    game.advance(600);
    if (!picker->popup()->visible()) route.pressAt(box);
    game.advance(600);
    EXPECT_TRUE(picker->popup()->visible()) << "the list opens";
    look("language picker");
    route.move(640, 300);
    game.advance(1000);
    ASSERT_TRUE(route.toModeChoice());
    look("mode choice");
    ASSERT_TRUE(route.toChooser());
    look("chooser");
}

TEST_F(OverlapWalk, ToenailChain) {
    ASSERT_TRUE(route.toNailCare());
    look("nail care");
    ASSERT_TRUE(route.toPolish());
    look("polish");
    ASSERT_TRUE(route.toDecoration());
    for (int tab = 1; tab <= 5; ++tab) {
        ASSERT_TRUE(route.pressObject(route.panelChild("s" + std::to_string(tab))));
        ASSERT_TRUE(route.decoration()) << "tab s" << tab << " left the screen";
        ASSERT_EQ(route.decoration()->itemPanel()->currentFrame(), tab);
        look("decoration page " + std::to_string(tab));
    }
    ASSERT_TRUE(route.pressObject(route.decoration()->getChildByName("arr_bt")));
    look("decoration drawer open");
    ASSERT_TRUE(route.pressObject(route.decoration()->getChildByName("arr_bt1")));

    // A sticker on the feet, with its bar.
    ASSERT_TRUE(route.pressObject(route.panelChild("s1")));
    auto item = route.decoration()->itemPanel()->getChildByName("btid1");
    ASSERT_TRUE(route.pressObject(item));
    game.advance(700);
    route.move(520, 420);
    route.pressAt({520, 420});
    ASSERT_TRUE(route.decoration()->getChildByName("toolBar")->visible());
    look("decoration sticker bar");

    // The colour machine, opened from the add slot: assembled part by part, then its colours
    // and its patterns.
    ASSERT_TRUE(route.pressObject(route.panelChild("s5")));
    auto slot = route.decoration()->itemPanel()->getChildByName("ma1");
    ASSERT_TRUE(route.pressObject(slot));
    ASSERT_TRUE(route.decoration()->getChildByName("machine_mc")->visible());
    look("colour machine parts");
    auto machine = route.decoration()->getChildAs<Symbol310_518>("machine_mc");
    ASSERT_TRUE(machine);
    assemble(*machine);
    ASSERT_EQ(game.root()->machine1.toNumber(), 1);
    look("colour machine colours");
    auto colours = machine->getChildAs<engine::DisplayObjectContainer>("panel1");
    ASSERT_TRUE(route.pressObject(colours->getChildByName("c3")));
    look("colour machine patterns");
    {
        // Its close stands well apart from the home button, and the pattern tray's own close
        // (which puts only the tray away) looks nothing like it.
        const Rectangle close = machine->getChildByName("close_bt")->getBounds(nullptr);
        const Rectangle home = game.find("bt_mc")->getBounds(nullptr);
        const double gap = std::max(
            {home.x - close.right(), close.x - home.right(), home.y - close.bottom(), close.y - home.bottom()});
        EXPECT_GE(gap, 100);
        auto tray = machine->getChildAs<engine::DisplayObjectContainer>("panel2");
        EXPECT_GT(Route::difference(*Route::drawing(*machine->getChildByName("close_bt")),
                                    *Route::drawing(*tray->getChildByName("close_bt")), false),
                  0.3);
    }
    ASSERT_TRUE(route.pressObject(machine->getChildByName("close_bt")));
    ASSERT_FALSE(machine->visible());

    // The slot page from the decoration screen's Load.
    ASSERT_TRUE(route.pressObject(route.decoration()->getChildByName("loadBtn")));
    look("slot page to load");
    togglesClearOfTheSlotBoard();
    EXPECT_FALSE(game.find("bt_mc")->visible()) << "the home button stands aside beside the page's close";
    ASSERT_TRUE(route.pressPath("slotMc2.closeBtn"));
    EXPECT_TRUE(game.find("bt_mc")->visible());

    ASSERT_TRUE(route.toResult());
    look("result");
    ASSERT_TRUE(route.pressObject(route.chain<ShowSkin>()->getChildByName("saveBtn")));
    look("slot page to save");
    togglesClearOfTheSlotBoard();
    ASSERT_TRUE(route.pressPath("slotMc2.b1"));
    ASSERT_TRUE(route.pressPath("slotMc2.b1"));
    ASSERT_TRUE(game.find("slotMc2.overwriteMc")->visible());
    look("slot page overwrite prompt");
}

TEST_F(OverlapWalk, FootSpa) {
    ASSERT_TRUE(route.toSpaLevels());
    look("spa levels");
    ASSERT_TRUE(route.toSpa(1));
    look("spa level 1");
    togglesClearOfTheSpaTray();
}

TEST_F(OverlapWalk, FootSpaLevelTwo) {
    ASSERT_TRUE(route.toSpa(2));
    look("spa level 2");
    togglesClearOfTheSpaTray();
}

TEST_F(OverlapWalk, PauseAndExitPanels) {
    ASSERT_TRUE(route.toModeChoice());
    game.advance(6000);  // past the preloader's guards, so losing focus opens the resume panel
    game.focus(false);
    game.frames(2);
    look("resume panel");
    game.host().key("back");
    game.frames(2);
    look("exit panel");
}

}  // namespace

namespace {

TEST_F(OverlapWalkOffline, NoNetworkDialog) {
    ASSERT_TRUE(route.toStart());
    game.advance(1500);
    ASSERT_TRUE(game.find("moreGamesBtn")->visible());
    ASSERT_TRUE(route.pressPath("moreGamesBtn"));
    ASSERT_TRUE(NNetwork::INS);
    look("no-network dialog");
}

TEST_F(OverlapWalkWithPublisher, MoreGamesPanel) {
    ASSERT_TRUE(route.toStart());
    ASSERT_TRUE(settleUntil([] { return TallyBrook::moreGamesEnable; }));
    ASSERT_TRUE(route.pressPath("moreGamesBtn"));
    auto panel = [] { return std::dynamic_pointer_cast<MoreGamesApp>(TallyBrook::moreGamesApp()); };
    ASSERT_TRUE(settleUntil([&] { return panel() && panel()->shown() && panel()->view() && panel()->view()->stage(); }));
    for (int i = 0; i < 30; ++i) game.settle(1, 50);  // the icons come in
    look("more-games panel");
    ASSERT_TRUE(route.pressObject(panel()->view()->getChildByName("btnDown")));
    for (int i = 0; i < 30; ++i) game.settle(1, 20);
    look("more-games panel scrolled");
}

TEST_F(OverlapWalkWithPublisher, ResumePanelWithItsBanner) {
    ASSERT_TRUE(route.toStart());
    ASSERT_TRUE(settleUntil([] { return TallyBrook::bannerWaitingSet.has_value(); }));
    game.advance(8000);  // past the start-up guard: losing focus opens the resume panel
    game.focus(false);
    ASSERT_TRUE(settleUntil([] { return TallyBrook::bannerShownSet.has_value(); }, 100));
    ASSERT_TRUE(game.root()->leaveui->resumeOn);
    for (int i = 0; i < 30; ++i) game.settle(1, 50);
    look("resume panel with its banner");
}

// A returning player whose consent description shows the consent button too.
class OverlapWalkSettings : public OverlapWalk {
protected:
    OverlapWalkSettings() : OverlapWalk(options()) {}
    ~OverlapWalkSettings() override { engine::UrlOpener::setCurrent(nullptr); }
    static GameHarness::Options options() {
        GameHarness::Options o;
        o.addRoot = false;
        return o;
    }
    void SetUp() override {
        engine::UrlOpener::setCurrent(&opener);
        test_support::storeConsentButtonLevel();
        game.addRoot();
    }
    engine::RecordingUrlOpener opener;
};

TEST_F(OverlapWalkSettings, SettingsMenuAndThePrivacyPage) {
    ASSERT_TRUE(route.toStart());
    game.advance(1500);
    ASSERT_TRUE(route.pressPath("privacyTxtMc_21.#0.toggle"));
    auto menu = game.find("privacyTxtMc_21.#0.menu");
    ASSERT_TRUE(menu && menu->visible());
    ASSERT_TRUE(game.find("privacyTxtMc_21.#0.menu.btnCns.#0")) << "the consent button is in the menu";
    look("settings menu");
    // The privacy page opens in the system's browser; the screen it leaves behind is looked at.
    ASSERT_TRUE(route.pressPath("privacyTxtMc_21.#0.menu.btnPrv.#0"));
    for (int i = 0; i < 20; ++i) game.settle(1, 50);
    EXPECT_EQ(opener.opened().size(), 1u) << "the privacy page opens";
    look("after the privacy page");
}

}  // namespace
