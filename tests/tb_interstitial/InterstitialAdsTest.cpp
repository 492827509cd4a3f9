// The house interstitial: choice of pictures, layout, the data cache, and the show with its
// freeze, motion, taps and events; then the whole road through the facade.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/display/TextField.h"
#include "engine/io/FileRoots.h"
#include "engine/io/Json.h"
#include "src/tallybrook/InterstitialAds.h"
#include "src/tallybrook/RegisterInterstitial.h"
#include "tests/tb_interstitial/InterstitialFixture.h"

namespace {

using engine::FileRoot;
using engine::FileRoots;
using engine::Value;
using Phase = InterstitialAds::Phase;

// Records clicks and hub events of an InterstitialAds made by the test itself, without the facade.
// Callback and listeners write to the same events list, so their relative order can be compared.
class InterstitialAdsTest : public InterstitialFixture {
protected:
    void screen(int w, int h) {
        // The present facts are read, changed and put back, so other device facts a test has set
        // are kept.
        auto facts = engine::DeviceInfo::facts();
        facts.fullScreenWidth = w;
        facts.fullScreenHeight = h;
        engine::DeviceInfo::setFacts(facts);
    }
    // Interstitial data as the service sends it; `tpl` is the frame template's JSON.
    static Value data(const std::string& tpl, const std::string& creatives = R"([{"ratio":"133","creative_url":"A"}])",
                      const std::string& campaign = "7") {
        // creatives and tpl are pasted in as raw JSON, not as quoted strings, so both must be
        // valid on their own. If the whole does not parse, the test is marked as failed and an
        // empty Value is returned in place of a dereference.
        auto v = engine::parseJson(R"({"games":[{"campaign_id":")" + campaign +
                                   R"(","interstitial_creative_id":"31","game_id":"104",)"
                                   R"("market_url":"market://details?id=com.example.game","creative_set":)" +
                                   creatives + "}],\"frame_template\":" + tpl + "}");
        EXPECT_TRUE(v);
        return v ? *v : Value();
    }
    static std::string tpl(const std::string& extra = "") {
        // extra lands just before the closing brace, so it has to begin with a comma.
        return R"({"fill_width":90,"fill_height":90,"x_offset":0,"y_offset":0,"x_align":"center",)"
               R"("y_align":"center","bg_color":1773358,"bg_alpha":70,"pic_frame":"default",)"
               R"("pic_btn_close":"default","btn_close_x":97,"btn_close_y":3,"btn_close_scale":100)" +
               extra + "}";
    }
    std::unique_ptr<InterstitialAds> make() {
        return std::make_unique<InterstitialAds>(kKey, [this](const Value* game) {
            // A null game is stored as an empty Value, so clicks keeps one entry per call either
            // way.
            clicks.push_back(game ? *game : Value());
            events.push_back("click");
        });
    }
    void recordEvents() {
        for (const char* type :
             {TallyBrook::INTERSTITIAL_DISMISSED, TallyBrook::INTERSTITIAL_DISPLAYED, TallyBrook::INTERSTITIAL_CLICKED})
            TallyBrook::DISPACHER().addEventListener(type, [this, type](engine::Event&) { events.push_back(type); });
    }
    // Shows and runs frames until the panel rests (or the limit).
    void showAndSettle(InterstitialAds& ads, int limit = 120) {
        // The loop stops at the limit without failing. Callers that depend on the panel being up
        // have to check the phase themselves.
        ads.show(root_, 100);
        for (int i = 0; i < limit && ads.phase() != Phase::Shown; ++i) frame();
    }
    void tapCentreOf(const engine::DisplayObject& o) {
        // Bounds without a reference object give the position used for the pointer. Press and
        // release fall on the same point, so together they count as a tap.
        const auto b = o.getBounds(nullptr);
        stage_->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        stage_->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    std::string dataFile() const { return "quorvane/interstitialAds/data.jst"; }

    std::vector<Value> clicks;
    std::vector<std::string> events;
};

TEST_F(InterstitialAdsTest, ScreenRatioIsTheShapeRelativeToTheCanvasCutToAnInteger) {
    struct Case {
        int w, h, ratio;
    };
    // The shape is divided by that of the 4:3 canvas and multiplied by 100. 1920 / 1080 = 1.778,
    // over 1.333 gives 133.3 and so 133, and 1500 × 1000 gives 112.5, which becomes 112 and is not
    // rounded up.
    for (const Case& c : {Case{1024, 768, 100}, Case{1920, 1080, 133}, Case{2000, 1000, 150}, Case{1280, 768, 125},
                          Case{1500, 1000, 112}}) {
        EXPECT_EQ(InterstitialAds::screenRatioFor(c.w, c.h), c.ratio) << c.w << "x" << c.h;
    }
    screen(1920, 1080);
    EXPECT_EQ(make()->screenRatio(), 133);
}

TEST_F(InterstitialAdsTest, NearestRatioPrefersTheLaterOnTiesAndFallsBackToTheFirst) {
    struct Case {
        std::vector<std::optional<int>> ratios;
        int screenRatio, index;
    };
    // In the second to fourth cases both entries are equally far off (25, 13 and 13), and the
    // later one wins whichever is larger. With 5000 and 9000 neither is near enough to be chosen,
    // so index 0 is the fallback. Entries without a ratio are passed over unless there is nothing
    // else, and an empty list gives -1.
    const Case cases[] = {
        {{100, 133, 150}, 133, 1},
        {{100, 150}, 125, 1},
        {{120, 146}, 133, 1},
        {{146, 120}, 133, 1},
        {{5000, 9000}, 133, 0},
        {{std::nullopt, 150}, 100, 1},
        {{}, 133, -1},
        {{std::nullopt, std::nullopt}, 133, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(InterstitialAds::nearestIndex(c.ratios, c.screenRatio), c.index);
    // The ratio is read from the digits before the extension. A name without them gives no value,
    // which nearestIndex accepts as an entry.
    EXPECT_EQ(InterstitialAds::ratioOfAddress("http://h/images/uploads/frame_133.png"), 133);
    EXPECT_EQ(InterstitialAds::ratioOfAddress("frame_x.png"), std::nullopt);
}

TEST_F(InterstitialAdsTest, BuiltInFrameAndCloseFollowTheScreenAbove123) {
    struct Case {
        int w, h;
        const char* frame;
        const char* close;
    };
    // 1920 × 1080 has ratio 133, above 123, and takes the 177 pictures. 1500 × 1000 has 112 and
    // takes the 150 ones.
    for (const Case& c : {Case{1920, 1080, PicLoader::FRAME_DEFAULT_177, PicLoader::CLOSE_DEFAULT_177},
                          Case{1500, 1000, PicLoader::FRAME_DEFAULT_150, PicLoader::CLOSE_DEFAULT_150}}) {
        screen(c.w, c.h);
        auto ads = make();
        ads->newGamesListFromServer(data(tpl()), true);
        // The two sides are compared as the same picture object, so the built-in one must be used
        // directly and not loaded again.
        EXPECT_EQ(ads->frameBitmap()->bitmapData(), ads->PIC().inMemory(c.frame)) << c.w;
        EXPECT_EQ(ads->closeBitmap()->bitmapData(), ads->PIC().inMemory(c.close)) << c.w;
    }
}

TEST_F(InterstitialAdsTest, CreativeNearestTheScreenIsDrawnLaterWinsTies) {
    screen(1920, 1080);
    auto ads = make();
    // The ratios come as a number and as a string on purpose, since both forms must be understood.
    // The screen's ratio is 133, which the middle creative meets exactly.
    ads->newGamesListFromServer(
        data(tpl(), R"([{"ratio":100,"creative_url":")" + upload("creative_104_100.jpg") +
                        R"("},{"ratio":"133","creative_url":")" + upload("creative_104_133.jpg") +
                        R"("},{"ratio":150,"creative_url":")" + upload("creative_104_150.jpg") + R"("}])"),
        true);
    EXPECT_EQ(ads->creativeName(), upload("creative_104_133.jpg"));
    // 123 and 143 are both 10 away from 133, so the later creative, B, is taken.
    ads->newGamesListFromServer(data(tpl(), R"([{"ratio":123,"creative_url":"A"},{"ratio":143,"creative_url":"B"}])"),
                                true);
    EXPECT_EQ(ads->creativeName(), "B");
}

TEST_F(InterstitialAdsTest, LayoutFollowsTheTemplateOnTheCanvas) {
    screen(1920, 1080);
    auto ads = make();
    ads->newGamesListFromServer(data(tpl()), true);
    // 90 % of 1280 × 960, centred, 2 px border.
    EXPECT_DOUBLE_EQ(ads->creative()->x(), 2 + 1280 * 0.1 * 0.5);
    // A fill of 90 % leaves 128 of the 1280 width and 96 of the 960 height. Centring puts half of
    // each, 64 and 48, before the frame, and the creative sits 2 further in because of the border.
    EXPECT_DOUBLE_EQ(ads->creative()->y(), 2 + 960 * 0.1 * 0.5);
    EXPECT_DOUBLE_EQ(ads->frameBitmap()->x(), 64);
    EXPECT_DOUBLE_EQ(ads->frameBitmap()->y(), 48);
    EXPECT_DOUBLE_EQ(ads->frameBitmap()->width(), 1152);
    EXPECT_DOUBLE_EQ(ads->frameBitmap()->height(), 864);
    // The close button's centre at 97 % / 3 % of the frame.
    const auto c = ads->closeButton();
    const auto bmp = ads->closeBitmap();
    // The percentages place the button's centre, not its corner: 64 + 1117.44 = 1181.44 across and
    // 48 + 25.92 = 73.92 down. Half the picture's size is added back because x and y refer to the
    // corner.
    EXPECT_NEAR(c->x() + bmp->width() / 2, 64 + 1152 * 0.97, 1e-9);
    EXPECT_NEAR(c->y() + bmp->height() / 2, 48 + 864 * 0.03, 1e-9);

    struct Align {
        const char* x;
        const char* y;
        double cx, cy;
    };
    // Right and bottom take the whole free space, then the offset: 2 + 128 + 10 = 140 and 2 + 96 +
    // 20 = 118. Words the layout does not know behave like left and top, giving 12 and 22.
    for (const Align& a : {Align{"right", "bottom", 2 + 128 + 10, 2 + 96 + 20}, Align{"left", "top", 2 + 10, 2 + 20},
                           Align{"middle", "?", 2 + 10, 2 + 20}}) {
        ads->newGamesListFromServer(
            data(R"({"fill_width":90,"fill_height":90,"x_offset":10,"y_offset":20,"x_align":")" + std::string(a.x) +
                 R"(","y_align":")" + a.y + R"(","pic_frame":"default","pic_btn_close":"default"})"),
            true);
        EXPECT_DOUBLE_EQ(ads->creative()->x(), a.cx) << a.x;
        EXPECT_DOUBLE_EQ(ads->creative()->y(), a.cy) << a.y;
    }
}

TEST_F(InterstitialAdsTest, AdditionalElementsTakeTheirKeysPositionAndFilters) {
    auto ads = make();
    // The list mixes usable entries with unknown types, an unknown key and values of the wrong
    // kind. One such item must not cost the rest of its element or the elements after it.
    ads->newGamesListFromServer(data(tpl(R"(,"additional_elements":[
            {"type":"txt","text":"NEW GAME!","x":24,"y":18,"width":320,"height":60,"size":40,"color":16777215,
             "bold":true,"align":"left","xi":0,"yi":0,"nonsense":5,"alpha":"loud",
             "filtersArr":[{"type":"glow","color":16750357,"blurX":8,"strength":3},{"type":"shadow","alpha":null},
                           {"type":"bevel"}]},
            {"type":"bmp","bmd":"ads_default","x":-64,"y":-150,"width":128,"height":-1,"xi":50,"yi":100},
            {"type":"swf","x":1}])")),
                                true);
    auto panel = ads->panel();
    std::shared_ptr<engine::TextField> txt;
    std::shared_ptr<engine::Bitmap> bmp;
    int extras = 0;
    for (const auto& child : panel->children()) {
        // The creative, the close button and the holder of the frame picture belong to every
        // drawing. What remains are the additional elements.
        if (child == ads->creative() || child == ads->closeButton() || child == ads->frameBitmap()->parent()) continue;
        ++extras;
        if (auto t = std::dynamic_pointer_cast<engine::TextField>(child)) txt = t;
        if (auto b = std::dynamic_pointer_cast<engine::Bitmap>(child)) bmp = b;
    }
    EXPECT_EQ(extras, 2) << "unknown types are skipped";
    ASSERT_TRUE(txt);
    EXPECT_EQ(txt->text(), "NEW GAME!");
    EXPECT_FALSE(txt->selectable());
    EXPECT_FALSE(txt->mouseEnabled());
    // Element coordinates start at the frame's corner, 64 and 48, and not at the canvas's. With xi
    // and yi at 0 nothing else is added.
    EXPECT_DOUBLE_EQ(txt->x(), 24 + 64);
    EXPECT_DOUBLE_EQ(txt->y(), 18 + 48);
    EXPECT_DOUBLE_EQ(txt->alpha(), 1) << "a value the property refuses is ignored";
    EXPECT_EQ(txt->getTextFormat().size, 40);
    EXPECT_EQ(txt->getTextFormat().bold, true);
    // Three filters were given, and the bevel is left out because its type is unknown.
    ASSERT_EQ(txt->filters().size(), 2u);
    const auto& glow = std::get<engine::GlowFilter>(txt->filters()[0]);
    // 16750357 in decimal is FF9715 in hex. blurY was not given and keeps its default of 6,
    // although blurX was changed.
    EXPECT_EQ(glow.color, 0xFF9715u);
    EXPECT_EQ(glow.blurX, 8);
    EXPECT_EQ(glow.blurY, 6);
    EXPECT_EQ(glow.strength, 3);
    // A null alpha counts as not given, so this filter equals a default one.
    EXPECT_EQ(std::get<engine::DropShadowFilter>(txt->filters()[1]), engine::DropShadowFilter{});
    ASSERT_TRUE(bmp);
    EXPECT_DOUBLE_EQ(bmp->width(), 128);
    // A height of -1 leaves the picture's own height in place, while the positive width is
    // applied.
    EXPECT_DOUBLE_EQ(bmp->height(), bmp->bitmapData()->height());
    // xi and yi are percentages of the frame added to the position: -64 + 64 + 576 = 576 across,
    // and -150 + 48 + 864 = 762 down.
    EXPECT_DOUBLE_EQ(bmp->x(), -64 + 64 + 1152 * 0.5);
    EXPECT_DOUBLE_EQ(bmp->y(), -150 + 48 + 864);

    // A new drawing replaces the elements of the last one.
    ads->newGamesListFromServer(data(tpl()), true);
    // Three children are left: creative, close button and frame. If old elements were not removed,
    // the number would grow with each list.
    EXPECT_EQ(panel->numChildren(), 3);
}

TEST_F(InterstitialAdsTest, UnusableDataIsLoggedAndTheOldDataStays) {
    auto ads = make();
    ads->newGamesListFromServer(data(tpl()), true);
    const Value before = *ads->DATA();
    struct Case {
        Value data;
        const char* log;
    };
    // An empty list and a missing one get the same message, so the third case checks just a part
    // of it.
    const Case cases[] = {
        {Value(), "\t!!!ERRROR!!!\t[InterstitialAds]::newGamesListFromServer(): got NULL data!"},
        {*engine::parseJson(R"({"games":[]})"),
         "\t!!!ERRROR!!!\t[InterstitialAds]::newGamesListFromServer(): got corrupted data (!games or games total=0)!"},
        {*engine::parseJson(R"({"frame_template":{}})"), "got corrupted data"},
    };
    for (const Case& c : cases) {
        // Cleared in each round, so that a message from an earlier case cannot satisfy this one.
        logs().clear();
        ads->newGamesListFromServer(c.data, true);
        EXPECT_TRUE(logs().contains(c.log)) << c.log;
        EXPECT_EQ(*ads->DATA(), before);
    }
}

TEST_F(InterstitialAdsTest, DataIsCachedInDataJstOnlyWithStorageAllowed) {
    allowStorage(true);
    {
        // The first object is destroyed at the end of this block. What the next one knows can
        // therefore come from the file alone.
        auto ads = make();
        ads->newGamesListFromServer(data(tpl(), R"([{"ratio":133,"creative_url":"A"}])", "42"), true);
    }
    ASSERT_TRUE(FileRoots::exists(FileRoot::Documents, dataFile()));
    EXPECT_TRUE(FileRoots::readUTF(FileRoot::Documents, dataFile()));
    {
        auto nextRun = make();
        // No list has been passed in, so the constructor itself reads the cache and draws from it.
        ASSERT_TRUE(nextRun->DATA());
        EXPECT_EQ(nextRun->DATA()->find("games")->asList()[0].find("campaign_id")->asText(), "42");
        EXPECT_TRUE(nextRun->redrawed()) << "drawn from the cache at once";
    }
    // Without the decision nothing is read or written.
    allowStorage(false);
    auto noStorage = make();
    // The file from the first block still exists at this point, so a missing DATA() shows that it
    // was not read.
    EXPECT_FALSE(noStorage->DATA());
    // The old file has to go first, or the checks below could not tell it from a newly written
    // one.
    FileRoots::remove(FileRoot::Documents, dataFile());
    noStorage->newGamesListFromServer(data(tpl()), true);
    EXPECT_FALSE(FileRoots::exists(FileRoot::Documents, dataFile()));
    EXPECT_FALSE(FileRoots::exists(FileRoot::AppStorage, dataFile()));
    EXPECT_TRUE(noStorage->DATA()) << "kept in memory for the run";
}

TEST_F(InterstitialAdsTest, BrokenOrOversizedCacheFileNeverStopsTheClient) {
    allowStorage(true);
    ASSERT_TRUE(FileRoots::writeUTF(FileRoot::Documents, dataFile(), "<html>maintenance</html>"));
    auto ads = make();
    EXPECT_FALSE(ads->DATA()) << "text that is not JSON counts as no data";
    // writeText puts down this single byte as it is, without the form that writeUTF gives a file,
    // so reading it as UTF breaks off early.
    ASSERT_TRUE(FileRoots::writeText(FileRoot::Documents, dataFile(), "\x01"));
    EXPECT_FALSE(make()->DATA()) << "a cut-off file counts as no data";

    // 65,536 bytes of JSON cannot be written; the data still serves the run.
    Value big = data(tpl());
    // 66,000 characters of padding alone exceed the largest text the file can take, whatever the
    // rest of the data measures.
    big.asMap()["padding"] = std::string(66000, 'x');
    ads->newGamesListFromServer(big, true);
    EXPECT_TRUE(ads->DATA());
    EXPECT_TRUE(logs().contains("could not write data.jst"));
    // The failed write leaves nothing that a later run would take for data.
    EXPECT_FALSE(make()->DATA());
}

TEST_F(InterstitialAdsTest, ShowFreezesTheStageSlidesInAndTheCloseButtonTakesItAway) {
    recordEvents();
    // A child that is invisible from the beginning shows whether the end of the show restores the
    // earlier state or simply makes everything visible.
    auto hiddenBefore = std::make_shared<engine::Sprite>();
    hiddenBefore->setVisible(false);
    stage_->addChild(hiddenBefore);
    auto ads = make();
    ads->show(root_, 100);
    EXPECT_EQ(ads->phase(), Phase::Hidden) << "no data: nothing happens";
    ads->newGamesListFromServer(data(tpl()), true);

    ads->show(root_, 100);
    EXPECT_EQ(ads->phase(), Phase::Pending);
    // The delay of 100 ends between the second and third frame. The freeze takes place in that
    // third frame, not in the call to show().
    frames(2);
    EXPECT_EQ(ads->phase(), Phase::Pending) << "waits its delay";
    frame();
    ASSERT_EQ(ads->phase(), Phase::Opening);
    EXPECT_FALSE(root_->visible());
    // Screenshot, background and panel on top, the panel scaled to the stage.
    const int n = stage_->numChildren();
    // The order from back to front matters: the screenshot stands in for the hidden app, the
    // background dims it and the panel must lie above both.
    EXPECT_EQ(stage_->getChildAt(n - 3), ads->screenshot());
    EXPECT_EQ(stage_->getChildAt(n - 2), ads->background());
    EXPECT_EQ(stage_->getChildAt(n - 1), ads->panel());
    EXPECT_EQ(ads->screenshot()->bitmapData()->width(), 1280);
    EXPECT_EQ(ads->screenshot()->bitmapData()->height(), 768);
    // The canvas is 960 high and the stage 768, and 768 / 960 = 0.8.
    EXPECT_DOUBLE_EQ(ads->panel()->scaleY(), 0.8);

    // The background fades in first, then the panel comes up to rest.
    double lastOpacity = ads->backgroundOpacity();
    int fadeFrames = 0;
    // The fade counts as finished within 0.1 of its target. Until then the panel stays parked at
    // 5000, so the two motions follow one another.
    while (ads->backgroundTargetOpacity() - ads->backgroundOpacity() > 0.1) {
        frame();
        EXPECT_GT(ads->backgroundOpacity(), lastOpacity);
        EXPECT_DOUBLE_EQ(ads->panel()->y(), 5000) << "still below while fading";
        lastOpacity = ads->backgroundOpacity();
        ASSERT_LT(++fadeFrames, 60);
    }
    frame();
    // Each frame leaves a third of the remaining distance: 5000, 1667, 556, 185, 62, 21, 7, 2.3.
    // The seventh step comes below 3, where the panel counts as at rest, well within the 20 frames
    // allowed next.
    EXPECT_NEAR(ads->panel()->y(), 5000.0 / 3, 1e-6) << "a third of the way each frame";
    for (int i = 0; i < 20 && ads->phase() != Phase::Shown; ++i) frame();
    ASSERT_EQ(ads->phase(), Phase::Shown);
    EXPECT_LT(std::abs(ads->panel()->y()), 3);
    // Showing sends no event from this class. INTERSTITIAL_DISPLAYED comes from the facade, as the
    // last test checks.
    EXPECT_TRUE(events.empty());

    tapCentreOf(*ads->closeButton());
    EXPECT_EQ(ads->phase(), Phase::Closing);
    frame();
    EXPECT_LT(ads->panel()->y(), -100) << "leaves through the top";
    for (int i = 0; i < 120 && ads->phase() != Phase::Hidden; ++i) frame();
    ASSERT_EQ(ads->phase(), Phase::Hidden);
    // The single event arrives after the panel has left, and closing does not count as a click.
    EXPECT_EQ(events, std::vector<std::string>{TallyBrook::INTERSTITIAL_DISMISSED});
    EXPECT_TRUE(root_->visible());
    EXPECT_FALSE(hiddenBefore->visible()) << "children hidden before the show stay hidden";
    EXPECT_FALSE(ads->panel()->parent());
    EXPECT_FALSE(ads->background()->parent());
    EXPECT_FALSE(ads->screenshot()->parent());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(InterstitialAdsTest, TapOnTheCreativeReportsTheGameAndDismissesAtOnce) {
    recordEvents();
    auto ads = make();
    ads->newGamesListFromServer(data(tpl(), R"([{"ratio":133,"creative_url":"ads_default"}])"), true);
    ads->show(root_, 100);
    // Three frames use up the delay and the rest fall into the fade, so the phase is still
    // Opening.
    frames(6);  // opening: the creative is already tappable
    ASSERT_EQ(ads->phase(), Phase::Opening);
    // During the fade the panel is parked far below the stage. It is put in place by hand so that
    // the tap can hit the creative.
    ads->panel()->setY(0);
    tapCentreOf(*ads->creative());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].find("campaign_id")->asText(), "7");
    // The click is reported before the dismissal, and no closing motion runs: the phase is Hidden
    // as soon as the tap returns.
    EXPECT_EQ(events, (std::vector<std::string>{"click", TallyBrook::INTERSTITIAL_DISMISSED}));
    EXPECT_EQ(ads->phase(), Phase::Hidden);
    EXPECT_TRUE(root_->visible());
}

TEST_F(InterstitialAdsTest, FaintBackgroundIsNotDrawnAndThePanelComesAtOnce) {
    auto ads = make();
    ads->newGamesListFromServer(
        data(R"({"fill_width":80,"fill_height":80,"bg_alpha":10,"pic_frame":"default","pic_btn_close":"default"})"),
        true);
    ads->show(root_, 100);
    frames(3);  // the freeze, and in the same frame the first step
    ASSERT_EQ(ads->phase(), Phase::Opening);
    EXPECT_DOUBLE_EQ(ads->backgroundOpacity(), 0);
    EXPECT_NEAR(ads->panel()->y(), 5000.0 / 3, 1e-6);
}

TEST_F(InterstitialAdsTest, NewDataWithoutRedrawWaitsUntilThePanelLeaves) {
    auto ads = make();
    ads->newGamesListFromServer(data(tpl(), R"([{"ratio":133,"creative_url":"ads_default"}])"), true);
    showAndSettle(*ads);
    ads->newGamesListFromServer(data(tpl(), R"([{"ratio":133,"creative_url":"frame_default_150"}])"), false);
    // The new data is held but not yet drawn. redrawed() stays false until the panel is off the
    // screen and the drawing has caught up.
    EXPECT_FALSE(ads->redrawed());
    EXPECT_EQ(ads->creativeName(), "ads_default") << "the panel on the screen does not change";
    tapCentreOf(*ads->closeButton());
    for (int i = 0; i < 120 && ads->phase() != Phase::Hidden; ++i) frame();
    EXPECT_EQ(ads->creativeName(), "frame_default_150");
    EXPECT_TRUE(ads->redrawed());
}

TEST_F(InterstitialAdsTest, PanelWithoutACloseButtonCanBeLeftByTappingTheBackground) {
    // Set before the object exists, so that the request for the close picture is answered with a
    // failure.
    sim().setFailure("images", pubsim::Failure{pubsim::FailMode::Status500});
    recordEvents();
    auto ads = make();
    ads->newGamesListFromServer(
        data(R"({"fill_width":60,"fill_height":60,"bg_alpha":80,"pic_frame":"default","pic_btn_close":[")" +
             upload("close_133.png") + R"("]})"),
        true);
    showAndSettle(*ads);
    ASSERT_FALSE(ads->closeBitmap()->bitmapData());
    // A fill of 60 leaves a wide margin around the frame, (1280 - 768) / 2 = 256 on the canvas, so
    // this corner point meets the background. The tap dismisses and is not a click.
    stage_->pointerDown(10, 10);
    stage_->pointerUp(10, 10);
    for (int i = 0; i < 120 && ads->phase() != Phase::Hidden; ++i) frame();
    EXPECT_EQ(events, std::vector<std::string>{TallyBrook::INTERSTITIAL_DISMISSED});
}

TEST_F(InterstitialAdsTest, SecondShowWhileUpKeepsTheAppsHiddenListIntact) {
    auto ads = make();
    ads->newGamesListFromServer(data(tpl()), true);
    showAndSettle(*ads);
    // By now root_ is invisible because of the first show. Collecting the hidden children again
    // would record it as hidden by the app, and it would then never return.
    ads->show(root_, 100);
    frames(5);
    tapCentreOf(*ads->closeButton());
    for (int i = 0; i < 120 && ads->phase() != Phase::Hidden; ++i) frame();
    EXPECT_TRUE(root_->visible()) << "the app's screen comes back";
}

// The whole road: the facade starts, the authentication reply brings the data, the pictures
// arrive, the result screen asks for the show, a tap on the creative opens the store link.
TEST_F(InterstitialAdsTest, ThroughTheFacadeAgainstTheLoopbackService) {
    // Registration comes before init, so that the facade finds a maker for the interstitial when
    // it starts.
    registerInterstitialAds();
    recordEvents();
    TallyBrook::init(root_, kKey);
    TallyBrook::initByEvent();
    // Frames and replies take turns, because some steps wait for the clock and others for the
    // network. The loop ends early once data is there, and the assertions after it catch the case
    // where it never comes.
    for (int i = 0; i < 400 && !(TallyBrook::interstitialAds() && TallyBrook::interstitialAds()->DATA()); ++i) {
        frame();
        settle();
    }
    auto ads = std::dynamic_pointer_cast<InterstitialAds>(TallyBrook::interstitialAds());
    ASSERT_TRUE(ads);
    ASSERT_TRUE(ads->DATA());
    // The data names the pictures but does not contain them, so they arrive later and need a wait
    // of their own.
    for (int i = 0; i < 60 && !(ads->creativeBitmap()->bitmapData() && ads->closeBitmap()->bitmapData()); ++i) {
        frame();
        settle();
    }
    ASSERT_TRUE(ads->creativeBitmap()->bitmapData());
    EXPECT_EQ(ads->creativeName(), upload("creative_104_133.jpg")) << "1280 × 768 is ratio 125";
    // The files were written although storage is not allowed (no consent installed).
    EXPECT_TRUE(FileRoots::exists(FileRoot::AppStorage,
                                  std::string(PicLoader::FOLDER) + "/" + *PicLoader::fileNameOf(ads->creativeName())));
    EXPECT_FALSE(FileRoots::exists(FileRoot::AppStorage, dataFile()));

    TallyBrook::showInterstitialAds(root_);
    ASSERT_FALSE(events.empty());
    // The event is already there before any frame has run, so it marks the request to show and not
    // the panel's arrival.
    EXPECT_EQ(events.front(), TallyBrook::INTERSTITIAL_DISPLAYED) << "dispatched when the show is asked";
    for (int i = 0; i < 120 && ads->phase() != Phase::Shown; ++i) frame();
    ASSERT_EQ(ads->phase(), Phase::Shown);
    // Emptied so that the comparison below holds just what the tap causes.
    events.clear();
    tapCentreOf(*ads->creative());
    // Here the click goes through the facade's own callback, which sends INTERSTITIAL_CLICKED and
    // opens the link before the panel reports its dismissal.
    EXPECT_EQ(events, (std::vector<std::string>{TallyBrook::INTERSTITIAL_CLICKED, TallyBrook::INTERSTITIAL_DISMISSED}));
    ASSERT_EQ(opener_.opened().size(), 1u);
    EXPECT_NE(opener_.opened()[0].url.find("com."), std::string::npos);
    bool reported = false;
    for (int i = 0; i < 300 && !reported; ++i) {
        // The report travels only while the client is pumped, so pumping alternates with a short
        // wait until the server has seen it.
        engine::WebClient::instance().pump();
        reported = sim().waitForRequests("sendData/interstitialClick", 1, 10);
    }
    EXPECT_TRUE(reported);
}

}  // namespace
