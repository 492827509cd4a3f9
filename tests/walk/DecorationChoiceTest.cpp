// The decoration screen, reached from the start screen by presses: a custom colour dropped on
// a nail shows on that nail with the very pattern its chip shows, and the feet's zoom keeps
// every nail in the free part of the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/BitmapData.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/io/LocalStore.h"
#include "src/studio/Game3.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/NailClip.h"
#include "tests/walk/Route.h"

namespace {

class DecorationChoice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(route.toStart());
        // Ten custom colours made earlier: colour k is chip 2k (family 1 and 2 alike), pattern k.
        engine::ValueList colours, patterns;
        for (int k = 1; k <= 10; ++k) {
            colours.emplace_back(chipOf(k));
            patterns.emplace_back(k);
        }
        auto store = ItemPanel::gameStore();
        ASSERT_TRUE(store);
        store->data()["machine1ColorArray"] = colours;
        store->data()["machine1PatternArray"] = patterns;
        ASSERT_TRUE(route.toDecoration());
        route.shot("decoration");
        ASSERT_TRUE(route.pressObject(route.panelChild("s5")));
        ASSERT_TRUE(route.decoration()) << "the tab's press left the screen";
        ASSERT_EQ(route.decoration()->itemPanel()->currentFrame(), ItemPanel::COLOUR_PAGE);
    }

    static int chipOf(int k) { return 2 * k + (k > 7 ? 0 : 1); }

    std::shared_ptr<engine::MovieClip> chip(int k) {
        auto slot = route.decoration()->itemPanel()->getChildAs<engine::MovieClip>("ma" + std::to_string(k));
        return slot ? slot->getChildAs<engine::MovieClip>("cc") : nullptr;
    }
    std::shared_ptr<engine::MovieClip> nail(int i) { return HandSkin::getInstanse()->nail(i); }

    // Picks colour k up from its chip and, once the feet have zoomed, lets it go with the
    // cursor's tip where `where` says; `where` gets the hit area's box with its centre at (0, 0).
    void dropColour(int k, const std::function<engine::Point(const engine::Rectangle&)>& where) {
        auto c = chip(k);
        ASSERT_TRUE(c);
        const engine::Point from = Route::centre(*c);
        route.down(from.x, from.y);
        route.game.advance(600);  // the zoom for nails
        auto cursor = route.decoration()->getChildAs<engine::DisplayObjectContainer>("obj");
        ASSERT_TRUE(cursor && cursor->visible());
        engine::Rectangle hit = cursor->getChildByName("hit")->getBounds(nullptr);
        const engine::Point tip{hit.x + hit.width / 2, hit.y + hit.height / 2};
        hit.x -= tip.x;
        hit.y -= tip.y;
        const engine::Point target = where(hit);
        const engine::Point at{target.x + from.x - tip.x, target.y + from.y - tip.y};
        route.move(at.x, at.y);
        route.up(at.x, at.y);
        ASSERT_FALSE(route.decoration()->colourDragging);
    }
    void dropColour(int k, int i) {
        dropColour(k, [&](const engine::Rectangle&) { return nail(i)->localToGlobal({0, 0}); });
    }

    // A point on nail i's drawn shape where a hit area of this box, centred there, reaches into
    // the box of a lower-numbered nail, the point nearest the nail's centre; the centre itself
    // when there is none.
    engine::Point contestedPoint(int i, const engine::Rectangle& hit) {
        const engine::Point centre = nail(i)->localToGlobal({0, 0});
        const engine::Rectangle b = nail(i)->getBounds(nullptr);
        engine::Point best = centre;
        double bestDistance = 1e9;
        for (double y = b.y; y < b.bottom(); y += 2)
            for (double x = b.x; x < b.right(); x += 2) {
                if (!nail(i)->hitTestPoint(x, y, true)) continue;
                const engine::Rectangle area{x + hit.x, y + hit.y, hit.width, hit.height};
                bool contested = false;
                for (int j = 0; j < i; ++j) contested = contested || nail(j)->getBounds(nullptr).intersects(area);
                const double d = std::hypot(x - centre.x, y - centre.y);
                if (contested && d < bestDistance) {
                    bestDistance = d;
                    best = {x, y};
                }
            }
        return best;
    }

    GameHarness game;
    Route route{game};
};

TEST_F(DecorationChoice, EachNailShowsThePatternDrawnOnTheChipDroppedOnIt) {
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("pattern " + std::to_string(k));
        const int i = k - 1;
        dropColour(k, i);
        auto colour = NailClip::machineColorOf(nail(i).get());
        auto pattern = NailClip::partternOf(nail(i).get());
        ASSERT_TRUE(colour && pattern);
        EXPECT_EQ(colour->currentFrame(), chipOf(k));
        ASSERT_EQ(pattern->currentFrame(), k);
        auto onChip = chip(k)->getChildAs<engine::MovieClip>("pattern");
        ASSERT_TRUE(onChip);
        ASSERT_EQ(onChip->currentFrame(), k);
        EXPECT_LT(Route::difference(*Route::drawing(*pattern), *Route::drawing(*onChip), true), 0.03);
    }
    route.shot("decoration-patterns-on-nails");
}

TEST_F(DecorationChoice, AColourDroppedOnANailColoursThatNailOnBothFeet) {
    // Each nail, dropped on at its centre and where its neighbour's box reaches over it.
    for (int i = 0; i < HandSkin::NAILS; ++i) {
        for (bool contested : {false, true}) {
            SCOPED_TRACE("nail " + std::to_string(i) + (contested ? " beside its neighbour" : " at its centre"));
            const int k = i % 10 + 1;
            for (int j = 0; j < HandSkin::NAILS; ++j) NailClip::resetCustomColour(nail(j).get());
            dropColour(k, [&](const engine::Rectangle& hit) {
                return contested ? contestedPoint(i, hit) : nail(i)->localToGlobal({0, 0});
            });
            for (int j = 0; j < HandSkin::NAILS; ++j)
                EXPECT_EQ(NailClip::machineColorOf(nail(j).get())->currentFrame(),
                          j == i ? chipOf(k) : NailClip::NONE_COLOR_FRAME)
                    << "nail " << j;
        }
    }
}

TEST_F(DecorationChoice, APaleColourKeepsAClearRimSoItsSlotNeverLooksEmpty) {
    // Cream, the panel's own colour, and the other palest chips.
    for (int colour : {23, 24, 20}) {
        SCOPED_TRACE("chip " + std::to_string(colour));
        ItemPanel::gameStore()->data()["machine1ColorArray"] = engine::ValueList{colour};
        ItemPanel::gameStore()->data()["machine1PatternArray"] = engine::ValueList{20};
        route.decoration()->refreshfun();
        auto c = chip(1);
        ASSERT_TRUE(c);
        ASSERT_EQ(c->currentFrame(), colour);
        // The chip alone on the cream of the panel, sampled round its rim.
        constexpr int SIDE = 84;
        engine::BitmapData ground(SIDE, SIDE, false, 0xFFFFF4E6);
        const engine::Rectangle b = c->getBounds(c.get());
        ground.draw(*c, engine::Matrix::translation(-b.x, -b.y), nullptr, true);
        auto luminance = [](std::uint32_t rgb) {
            return (0.2126 * ((rgb >> 16) & 0xFF) + 0.7152 * ((rgb >> 8) & 0xFF) + 0.0722 * (rgb & 0xFF)) / 255;
        };
        const double cream = luminance(0xFFF4E6);
        for (int a = 0; a < 12; ++a) {
            // The darkest pixel across the rim's width at this angle.
            double darkest = 1;
            for (double r = 33; r <= 39; r += 0.5) {
                const double t = a * M_PI / 6;
                darkest = std::min(darkest, luminance(ground.getPixel(int(SIDE / 2 + r * std::cos(t)),
                                                                      int(SIDE / 2 + r * std::sin(t)))));
            }
            EXPECT_GT(cream - darkest, 0.45) << "angle " << a * 30;
        }
    }
}

TEST_F(DecorationChoice, EveryTabTakesAPressAnywhereOnItsFace) {
    auto& stage = game.stage();
    for (int tab = 1; tab <= 5; ++tab) {
        auto t = route.panelChild("s" + std::to_string(tab));
        ASSERT_TRUE(t);
        const engine::Rectangle b = t->getBounds(nullptr);
        int points = 0;
        for (double y = b.y + 2; y < b.bottom(); y += 4)
            for (double x = b.x + 2; x < b.right(); x += 4) {
                // Points of the face, its antialiased rim left out.
                bool inside = true;
                for (double dy : {-3.0, 0.0, 3.0})
                    for (double dx : {-3.0, 0.0, 3.0}) inside = inside && t->hitTestPoint(x + dx, y + dy, true);
                if (!inside) continue;
                ++points;
                auto target = stage.targetAt(x, y);
                bool onTab = false;
                for (const engine::DisplayObject* o = target.get(); o; o = o->parentRaw())
                    onTab = onTab || o == t.get();
                EXPECT_TRUE(onTab) << "s" << tab << " at (" << x << ", " << y << ") gives the press to "
                                   << (target ? target->name() : std::string("nothing"));
            }
        EXPECT_GT(points, 100) << "s" << tab;
        // And a press near its top edge (where the home button once lay) shows its page.
        double top = b.y;
        while (top < b.bottom() && !t->hitTestPoint(b.x + b.width / 2, top, true)) ++top;
        route.pressAt({b.x + b.width / 2, top + 4});
        ASSERT_TRUE(route.decoration()) << "s" << tab << " left the screen";
        EXPECT_EQ(route.decoration()->itemPanel()->currentFrame(), tab);
    }
}

TEST_F(DecorationChoice, TheDrawerArrowsStandClearOfTheToes) {
    // A toe is its nail and the skin round it; the arrows keep well away from both.
    constexpr double TOE = 40;
    auto screen = route.decoration();
    for (const char* name : {"arr_bt", "arr_bt1"}) {
        auto arrow = screen->getChildByName(name);
        if (!arrow->visible()) {
            ASSERT_TRUE(route.pressObject(screen->getChildByName("arr_bt")));
        }
        ASSERT_TRUE(arrow->visible()) << name;
        const engine::Rectangle a = arrow->getBounds(nullptr);
        for (int i = 0; i < HandSkin::NAILS; ++i) {
            engine::Rectangle toe = nail(i)->getBounds(nullptr);
            toe = {toe.x - TOE, toe.y - TOE, toe.width + 2 * TOE, toe.height + 2 * TOE};
            EXPECT_FALSE(a.intersects(toe)) << name << " over toe " << i;
        }
    }
}

TEST_F(DecorationChoice, TheOpenDrawerLeavesEveryNailUncovered) {
    // The drawer's colours are dropped onto nails, so none may lie under it while it is open.
    auto screen = route.decoration();
    auto feet = HandSkin::getInstanse();
    const engine::Point rest{feet->x(), feet->y()};
    ASSERT_TRUE(route.pressObject(screen->getChildByName("arr_bt")));
    route.game.advance(700);
    auto drawer = screen->getChildAs<engine::MovieClip>("demc");
    ASSERT_EQ(drawer->currentFrame(), 2);
    const double drawerLeft = drawer->getBounds(nullptr).x;
    for (int i = 0; i < HandSkin::NAILS; ++i) {
        const engine::Rectangle b = nail(i)->getBounds(nullptr);
        EXPECT_LE(b.x + b.width, drawerLeft) << "nail " << i << " under the open drawer";
        EXPECT_GE(b.x, 0) << "nail " << i;
    }
    route.shot("decoration-drawer-open");
    ASSERT_TRUE(route.pressObject(screen->getChildByName("arr_bt1")));
    route.game.advance(700);
    EXPECT_NEAR(feet->x(), rest.x, 0.5) << "closing the drawer brings the feet back";
    EXPECT_NEAR(feet->y(), rest.y, 0.5);
}

TEST_F(DecorationChoice, TheZoomKeepsEveryNailClearOfTheItemPanel) {
    auto screen = route.decoration();
    auto panel = screen->getChildByName("main_panel");
    const double panelLeft = panel->getBounds(nullptr).x;
    auto bar = screen->getChildByName("toolBar");
    const double barBand = bar->getBounds(bar.get()).height;
    auto check = [&](const std::string& what) {
        for (int i = 0; i < HandSkin::NAILS; ++i) {
            const engine::Rectangle b = nail(i)->getBounds(nullptr);
            EXPECT_LE(b.x + b.width, panelLeft) << what << ": nail " << i << " under the item panel";
            EXPECT_GE(b.x, 0) << what << ": nail " << i;
            EXPECT_GE(b.y, 0) << what << ": nail " << i;
            EXPECT_LE(b.y + b.height, 768 - barBand) << what << ": nail " << i << " where the bar goes";
        }
    };
    check("at rest");
    // A sticker on the feet with its bar: opening the drawer puts the bar away, and so does
    // picking up a colour (the page button leaves the bar as it is), so the zoom for nails
    // brings no nail under it.
    auto placeSticker = [&] {
        ASSERT_TRUE(route.pressObject(route.panelChild("s4")));
        ASSERT_TRUE(route.pressObject(screen->itemPanel()->getChildByName("btid6")));
        route.game.advance(700);
        route.move(600, 330);
        route.pressAt({600, 330});
        ASSERT_TRUE(bar->visible());
    };
    placeSticker();
    ASSERT_TRUE(route.pressObject(screen->getChildByName("arr_bt")));
    EXPECT_FALSE(bar->visible()) << "the drawer opens over the bar";
    ASSERT_TRUE(route.pressObject(screen->getChildByName("arr_bt1")));
    placeSticker();
    ASSERT_TRUE(route.pressObject(screen->getChildByName("leftBt")));
    ASSERT_EQ(screen->itemPanel()->currentFrame(), ItemPanel::COLOUR_PAGE);
    ASSERT_TRUE(bar->visible());
    const engine::Point chipAt = Route::centre(*chip(1));
    route.down(chipAt.x, chipAt.y);
    ASSERT_TRUE(screen->colourDragging);
    EXPECT_FALSE(bar->visible()) << "picking up a colour puts the bar away";
    route.up(chipAt.x, chipAt.y);
    route.game.advance(600);
    // The zoom for a custom colour.
    const engine::Point from = Route::centre(*chip(1));
    route.down(from.x, from.y);
    route.game.advance(600);
    check("colour zoom");
    route.up(from.x, from.y);
    route.shot("decoration-colour-zoom");
    // The zooms for stickers of pages 1 and 4, and for a big sticker.
    for (const char* tab : {"s1", "s4"}) {
        ASSERT_TRUE(route.pressObject(route.panelChild(tab)));
        for (int id : {tab[1] == '1' ? 1 : 6, 28}) {
            auto item = screen->itemPanel()->getChildByName("btid" + std::to_string(id));
            if (!item) continue;
            route.pressObject(item);
            route.game.advance(600);
            check(std::string("sticker ") + std::to_string(id) + " on " + tab);
            // Thrown away where it is made: over the panel.
            const engine::Point p = Route::centre(*item);
            route.up(p.x, p.y);
        }
    }
}

}  // namespace
