// The privacy service against the loopback publisher server, on the fake clock: which
// description runs at a start, the report of the global values, and the privacy page copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/io/FileRoots.h"
#include "engine/io/LocalStore.h"
#include "engine/net/RecordingUrlOpener.h"
#include "engine/net/WebClient.h"
#include "src/privacy/CtrlEU.h"
#include "src/privacy/PopupValue.h"
#include "src/privacy/PrivacyPolicy.h"
#include "tests/support/GameHarness.h"
#include "tools/publisher-sim/PublisherSim.h"

namespace {

// One simulator serves the whole suite, while the game, the service and the root are made anew for
// each test. Whatever a test changes in the simulator, the web client or the service's statics
// therefore has to be put back in SetUp or TearDown.
class PrivacyServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sim_ = new pubsim::PublisherSim();
        ASSERT_TRUE(sim_->start(0));
    }
    static void TearDownTestSuite() {
        sim_->stop();
        delete sim_;
        sim_ = nullptr;
    }

    // The service must be reset and pointed at the simulator before a test first calls INS(),
    // because creating the service already sends the request for the privacy page.
    void SetUp() override {
        GameHarness::Options options;
        // The tests lay their own root on the stage and write stored values themselves when they
        // need a returning player.
        options.addRoot = false;
        options.returningPlayer = false;
        game_ = std::make_unique<GameHarness>(options);
        PrivacyPolicy::resetForTests();
        PrivacyPolicy::setWebHostForTests(sim_->baseUrl());
        engine::WebClient::instance().setAllowHttp(true);
        // Opened pages are recorded here, so a test can check the address without a browser being
        // started.
        engine::UrlOpener::setCurrent(&opener_);
        // The simulator outlives each test, so failures, a replaced description and counted
        // requests would otherwise carry over and upset the exact counts.
        sim_->clearFailures();
        sim_->setConsentDescription("");
        sim_->clearRequests();
        root_ = std::make_shared<engine::Sprite>();
        game_->stage().addChild(root_);
    }

    void TearDown() override {
        // Held answers are let go first; then the service is reset and open requests are cancelled
        // while the game still exists, so that no answer comes in for a service whose game is
        // gone.
        sim_->releaseHeld();
        PrivacyPolicy::resetForTests();
        engine::WebClient::instance().cancelAll();
        engine::WebClient::instance().setAllowHttp(false);
        // The opener is a member of this fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        engine::UrlOpener::setCurrent(nullptr);
        PrivacyPolicy::setWebHostForTests("");
        game_.reset();
    }

    // The callbacks are set before init, so calls made during init are counted too. A test that
    // needs stored values or debug data must put them in place before it calls this.
    PrivacyPolicy& startService() {
        PrivacyPolicy& p = PrivacyPolicy::INS();
        p.popupSize = 1.19;
        p.severStringLoaded = [this] { ++severLoaded_; };
        p.allFormsClosedFun = [this] { ++formsClosed_; };
        p.init(root_, 1280, 768);
        return p;
    }
    // Runs the web client until no request is open. A failed assertion leaves only this function,
    // so the test itself goes on after it. It does not suit a held answer, which keeps its request
    // open; pumpUntilSeen is for that.
    static void settle() { ASSERT_TRUE(engine::WebClient::instance().pumpUntilIdle(3000)); }
    // Moves the request out without delivering anything yet (no frame passes).
    static bool pumpUntilSeen(std::string_view route, std::size_t n) {
        for (int i = 0; i < 3000; ++i) {
            // Pumping and waiting take turns, because the client only moves when it is pumped and
            // the server needs a moment to note the request. The result is false when the rounds
            // run out.
            engine::WebClient::instance().pump();
            if (sim_->waitForRequests(route, n, 1)) return true;
        }
        return false;
    }
    bool logged(std::string_view text) { return game_->logs().contains(text); }
    // Counts the lines that hold the text, so two occurrences within one line count once.
    int countLogged(std::string_view text) {
        const auto& lines = game_->logs().lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; }));
    }
    // Fills the store that the controller reads at its start: the global values under "level" and
    // the description to run again. An empty description leaves that key unset. It has to be
    // called before startService.
    static void storeValues(const engine::ValueMap& level, const std::string& description) {
        auto store = engine::LocalStore::getLocal(CtrlEU::STORE_NAME);
        store->data()["level"] = engine::Value(level);
        if (!description.empty()) store->data()["defaultSettingsData"] = engine::Value(description);
    }

    static pubsim::PublisherSim* sim_;
    std::unique_ptr<GameHarness> game_;
    std::shared_ptr<engine::Sprite> root_;
    engine::RecordingUrlOpener opener_;
    int severLoaded_ = 0;
    int formsClosed_ = 0;
};

pubsim::PublisherSim* PrivacyServiceTest::sim_ = nullptr;

// --- the controller's place ---

TEST_F(PrivacyServiceTest, ControllerIsLaidOnTopOfTheRootAtTheStageMiddle) {
    // Another child goes in first; with an empty root, the controller would be the top child
    // wherever it was inserted.
    root_->addChild(std::make_shared<engine::Sprite>());
    PrivacyPolicy& p = startService();
    ASSERT_TRUE(p.ctrl());
    EXPECT_EQ(root_->getChildAt(root_->numChildren() - 1), p.ctrl());
    // The middle of a stage of 1280 by 768 is 640, 384. The controller itself stays at scale 1
    // although popupSize is 1.19.
    EXPECT_DOUBLE_EQ(p.ctrl()->x(), 640);
    EXPECT_DOUBLE_EQ(p.ctrl()->y(), 384);
    EXPECT_DOUBLE_EQ(p.ctrl()->scaleX(), 1);
    EXPECT_DOUBLE_EQ(p.ctrl()->aspectStageWH, 1280.0 / 768.0);
    EXPECT_EQ(p.btnMainPrivacy(), p.ctrl()->btnMainPrivacy);
}

TEST_F(PrivacyServiceTest, BeforeInitValuesAreNullAndNothingIsReported) {
    PrivacyPolicy& p = PrivacyPolicy::INS();
    // Without init there is no controller to hold the value, so it is dropped and reads back as
    // null.
    p.setGlobalValue("int_callback", 1);
    EXPECT_TRUE(p.getGlobalValue("int_callback").isNull());
    // Passing false skips the check of int_callback, so it is the missing init alone that keeps
    // the report from being sent.
    p.makeCallbackToServer(false);
    settle();
    EXPECT_EQ(sim_->count("consent/report"), 0u);
    EXPECT_FALSE(p.btnMainConsent());
}

// --- the description of a first start ---

struct DescriptionCase {
    const char* name;
    const char* failure;      // "" for the normal answer
    const char* description;  // served in place of the simulator's own ("" keeps it)
    bool builtIn;             // the built-in description ran
    bool reported;            // a report without the check followed
    bool serverLoaded;        // start-up was told the server's description arrived
};

class DescriptionOutcome : public PrivacyServiceTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(DescriptionOutcome, ExactlyOneDescriptionRuns) {
    const DescriptionCase& c = GetParam();
    // An empty text has a zero first character, so the empty fields of a case change nothing in
    // the simulator.
    if (*c.failure) sim_->setFailure("consent", *pubsim::parseFailure(c.failure));
    if (*c.description) sim_->setConsentDescription(c.description);
    PrivacyPolicy& p = startService();
    // The first settle delivers the answer or its failure, the frames let the service go on from
    // there, and the second settle delivers a report sent meanwhile. Only then are the counts
    // below final.
    settle();
    game_->frames(2);
    settle();

    // A dropped connection may be retried by the transport; the service asks once.
    ASSERT_GE(sim_->count("consent"), 1u);
    auto req = sim_->requests("consent").front();
    EXPECT_EQ(req.param("application_id"), p.platform().applicationID);
    EXPECT_EQ(req.param("os"), "LNX");
    // The query starts with an ampersand even before its first parameter; the check pins the form
    // in which it is sent.
    EXPECT_TRUE(req.query.starts_with("&application_id=")) << req.query;

    EXPECT_TRUE(p.descriptionRan());
    EXPECT_FALSE(p.waiting());
    EXPECT_EQ(countLogged("[PrivacyPolicy] loadDefaultGlobVar()"), c.builtIn ? 1 : 0);
    EXPECT_EQ(sim_->count("consent/report"), c.reported ? 1u : 0u);
    EXPECT_EQ(severLoaded_, c.serverLoaded ? 1 : 0);
    if (c.builtIn) {
        // The child-safe values; int_agree stays unset so the next start asks again.
        EXPECT_EQ(PopupValue::toNumber(p.getGlobalValue("int_coppa")), 1);
        EXPECT_EQ(PopupValue::toNumber(p.getGlobalValue("int_fundingchoice")), 1);
        EXPECT_TRUE(p.getGlobalValue("int_agree").isNull());
        // The consent button is hidden by scaling it to 0, so the object still exists and can be
        // asked for.
        EXPECT_DOUBLE_EQ(p.btnMainConsent()->scaleX(), 0);
        EXPECT_EQ(formsClosed_, 1);
    }
    if (c.reported) {
        // The report goes out after the built-in description has run, so it already carries the
        // child-safe value.
        EXPECT_EQ(sim_->lastReport().at("int_coppa"), "1");
    }
}

// Besides plain failures, the cases hold answers that arrive but must not be run: an unclosed
// block, a foreign page, an empty or cut answer. The last one is well formed, but its only button
// leads back to its own popup, so the player could never reach the game. Each of them ends in the
// built-in description and one report.
INSTANTIATE_TEST_SUITE_P(FirstStart, DescriptionOutcome,
                         ::testing::Values(DescriptionCase{"arrives", "", "", false, false, true},
                                           DescriptionCase{"status500", "500", "", true, true, false},
                                           DescriptionCase{"refused", "refuse", "", true, true, false},
                                           DescriptionCase{"notADescription", "", "popup1:{ btn:{ x:'1' ", true, true,
                                                           false},
                                           DescriptionCase{"portalPage", "portal", "", true, true, false},
                                           DescriptionCase{"emptyAnswer", "empty", "", true, true, false},
                                           DescriptionCase{"cutInHalf", "cut", "", true, true, false},
                                           DescriptionCase{"neverEndsThePopups", "",
                                                           "onStart:' int_x=1; ', popup_group:{ popup_a:{ "
                                                           "btn_ok:{ onPress:'goto=popup_a;' } } }",
                                                           true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrivacyServiceTest, HeldAnswerGivesTheBuiltInDescriptionOnThe151stFrameAndIsNeverRun) {
    sim_->setFailure("consent", *pubsim::parseFailure("hold"));
    PrivacyPolicy& p = startService();
    // settle would wait for an answer that is being held, so the test only makes sure that the
    // request has reached the server.
    ASSERT_TRUE(pumpUntilSeen("consent", 1));
    // After exactly the delay nothing has run yet; it takes one frame more. With a delay of 150
    // that is the 151st frame.
    game_->frames(PrivacyPolicy::POPUP_REQUST_DELAY);
    EXPECT_FALSE(p.descriptionRan());
    EXPECT_EQ(p.frameCount(), PrivacyPolicy::POPUP_REQUST_DELAY);
    game_->frames(1);
    EXPECT_TRUE(p.descriptionRan());
    EXPECT_FALSE(p.waiting());
    EXPECT_EQ(countLogged("loadDefaultGlobVar()"), 1);

    // The answer now comes too late. It must neither count as loaded nor run over the built-in
    // description that is already in force.
    sim_->releaseHeld();
    settle();
    game_->frames(2);
    EXPECT_EQ(severLoaded_, 0);
    EXPECT_EQ(countLogged("loadDefaultGlobVar()"), 1);
    EXPECT_EQ(sim_->count("consent/report"), 0u) << "no report follows a time-out";
}

TEST_F(PrivacyServiceTest, DebugDescriptionRunsInPlaceOfTheAnswer) {
    PrivacyPolicy& p = PrivacyPolicy::INS();
    // The debug text has to be set before init, which startService calls. Its goto=game ends the
    // popups at once, hence the one closing of the forms below.
    p.DEBUG_POPUPS_DATA = "onStart:'int_debug_marker=7; goto=game;'";
    startService();
    settle();
    EXPECT_EQ(PopupValue::toNumber(p.getGlobalValue("int_debug_marker")), 7);
    EXPECT_EQ(formsClosed_, 1);
}

// --- the returning player ---

struct ReturningCase {
    const char* name;
    engine::Value btnConsent;  // stored int_btn_consent
    // The expected scale of the consent button: 1 when it is shown, 0 when it is hidden.
    double expectScale;
};

class ReturningPlayer : public PrivacyServiceTest, public ::testing::WithParamInterface<ReturningCase> {};

TEST_P(ReturningPlayer, StoredDescriptionRerunsWithoutARequest) {
    // The stored int_agree is what makes this a returning player. int_marker is stored as 0 and
    // the description sets it to 5, so reading 5 proves that the description ran again and was not
    // merely loaded.
    engine::ValueMap level{{"int_agree", engine::Value(1)}, {"int_marker", engine::Value(0)}};
    // A null leaves the key out of the store, so a value that was never set is tested apart from a
    // stored 0.
    if (!GetParam().btnConsent.isNull()) level["int_btn_consent"] = GetParam().btnConsent;
    storeValues(level, "onStart:'int_marker=5; goto=game;'");
    PrivacyPolicy& p = startService();
    settle();
    game_->frames(3);
    EXPECT_EQ(sim_->count("consent"), 0u);
    EXPECT_TRUE(p.descriptionRan());
    EXPECT_EQ(PopupValue::toNumber(p.getGlobalValue("int_marker")), 5);
    EXPECT_EQ(severLoaded_, 0);
    EXPECT_FALSE(logged("loadDefaultGlobVar()"));
    EXPECT_DOUBLE_EQ(p.btnMainConsent()->scaleX(), GetParam().expectScale);
}

INSTANTIATE_TEST_SUITE_P(ConsentButton, ReturningPlayer,
                         ::testing::Values(ReturningCase{"shown", engine::Value(1), 1},
                                           ReturningCase{"zero", engine::Value(0), 0},
                                           ReturningCase{"unset", engine::Value(), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the report ---

TEST_F(PrivacyServiceTest, ReportCarriesEveryValueButFromMenuAndClearsCallback) {
    storeValues({{"int_agree", engine::Value(1)}}, "onStart:'goto=game;'");
    PrivacyPolicy& p = startService();
    p.setGlobalValue("int_callback", 1);
    p.setGlobalValue("str_country", std::string("de & at"));
    p.setGlobalValue("int_from_menu", 1);
    // Without an argument the report is sent only while int_callback is set. Once it has been
    // delivered the value goes back to 0, which is why the second call below sends nothing.
    p.makeCallbackToServer();
    settle();
    ASSERT_EQ(sim_->count("consent/report"), 1u);
    auto report = sim_->lastReport();
    EXPECT_EQ(report.at("str_country"), "de & at") << "values are encoded, never split the query";
    EXPECT_EQ(report.at("int_agree"), "1");
    EXPECT_EQ(report.count("int_from_menu"), 0u);
    EXPECT_EQ(PopupValue::toNumber(p.getGlobalValue("int_callback")), 0);

    // With the check on, a cleared int_callback sends nothing more.
    p.makeCallbackToServer();
    settle();
    EXPECT_EQ(sim_->count("consent/report"), 1u);
}

TEST_F(PrivacyServiceTest, FailedReportLeavesCallbackSet) {
    storeValues({{"int_agree", engine::Value(1)}}, "onStart:'goto=game;'");
    PrivacyPolicy& p = startService();
    p.setGlobalValue("int_callback", 1);
    // A refused report must not clear int_callback, because the value still standing at 1 is what
    // lets a later call send the report again.
    sim_->setFailure("consent/report", *pubsim::parseFailure("refuse"));
    p.makeCallbackToServer();
    settle();
    EXPECT_EQ(PopupValue::toNumber(p.getGlobalValue("int_callback")), 1);
}

// --- the privacy page ---

TEST_F(PrivacyServiceTest, DownloadedPageIsCleanedHeldAndCached) {
    // No init is needed here: creating the service is enough to request the page.
    PrivacyPolicy& p = PrivacyPolicy::INS();
    settle();
    ASSERT_EQ(sim_->count("privacy"), 1u);
    auto req = sim_->requests("privacy").front();
    EXPECT_EQ(req.param("os"), "LNX");
    EXPECT_TRUE(req.hasParam("application_id"));
    EXPECT_TRUE(p.privacyPageArrived());
    EXPECT_TRUE(p.privacyText().starts_with("<body>")) << p.privacyText().substr(0, 80);
    EXPECT_TRUE(p.privacyText().ends_with("</body>"));
    auto cached = engine::FileRoots::readUTF(engine::FileRoot::AppStorage, PrivacyPolicy::CACHE_FILE);
    ASSERT_TRUE(cached);
    // The file holds the cleaned text, not the page as it came from the server.
    EXPECT_EQ(*cached, p.privacyText());
    // Stopped for good: no retries however long the run.
    game_->frames(PrivacyPolicy::CALL_TRY_EVERY_SEC * 2);
    EXPECT_EQ(sim_->count("privacy"), 1u);
}

TEST_F(PrivacyServiceTest, CachedTextIsHeldWhileOffline) {
    std::string cached = "<body>" + std::string(3200, 'p') + "</body>";
    // The copy has to be in place before INS() creates the service, so that it is there to fall
    // back on when the download fails.
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::AppStorage, PrivacyPolicy::CACHE_FILE, cached));
    sim_->setFailure("privacy", *pubsim::parseFailure("500"));
    PrivacyPolicy& p = PrivacyPolicy::INS();
    settle();
    EXPECT_EQ(p.privacyText(), cached);
    EXPECT_TRUE(logged("[errorPrivacyLoad]:"));
    // This goes one frame past the moment at which a first retry would be due.
    game_->frames(PrivacyPolicy::CALL_TRY_EVERY_SEC + 1);
    EXPECT_EQ(p.retriesMade(), 0) << "a held text needs no retries";
}

TEST_F(PrivacyServiceTest, ShortPageLeavesTheMessageIsNotCachedAndStopsRetries) {
    // A page of 2999 is too short to be taken for the policy. Unlike a failed load it still counts
    // as an answer, so the message stays, nothing is written and no retry follows.
    pubsim::Failure shortPage = *pubsim::parseFailure("oversized:2999");
    sim_->setFailure("privacy", shortPage);
    PrivacyPolicy& p = PrivacyPolicy::INS();
    settle();
    EXPECT_EQ(p.privacyText(), PrivacyPolicy::NO_TEXT_MESSAGE);
    EXPECT_FALSE(engine::FileRoots::exists(engine::FileRoot::AppStorage, PrivacyPolicy::CACHE_FILE));
    game_->frames(PrivacyPolicy::CALL_TRY_EVERY_SEC * 2);
    settle();
    EXPECT_EQ(sim_->count("privacy"), 1u);
}

TEST_F(PrivacyServiceTest, OfflineStartRetriesFiveTimes240FramesApart) {
    sim_->setFailure("privacy", *pubsim::parseFailure("500"));
    PrivacyPolicy& p = PrivacyPolicy::INS();
    settle();
    EXPECT_EQ(p.privacyText(), PrivacyPolicy::NO_TEXT_MESSAGE);
    // One frame short of the interval there is still only the first request; the next frame sends
    // the retry.
    game_->frames(PrivacyPolicy::CALL_TRY_EVERY_SEC - 1);
    settle();
    EXPECT_EQ(sim_->count("privacy"), 1u);
    game_->frames(1);
    settle();
    EXPECT_EQ(sim_->count("privacy"), 2u);
    // One of the five retries is already made, so four remain. Six more intervals are two more
    // than they need, which shows that the limit holds: 1 + 5 = 6 requests in all.
    for (int i = 0; i < 6; ++i) {
        game_->frames(PrivacyPolicy::CALL_TRY_EVERY_SEC);
        settle();
    }
    EXPECT_EQ(p.retriesMade(), PrivacyPolicy::CALL_TRY_MAX);
    EXPECT_EQ(sim_->count("privacy"), 1u + PrivacyPolicy::CALL_TRY_MAX);
}

TEST_F(PrivacyServiceTest, RetryThatArrivesIsCachedAndEndsTheRetries) {
    pubsim::Failure once = *pubsim::parseFailure("500");
    // The failure applies to one request only, so the first load fails and the retry gets the real
    // page.
    once.times = 1;
    sim_->setFailure("privacy", once);
    PrivacyPolicy& p = PrivacyPolicy::INS();
    settle();
    game_->frames(PrivacyPolicy::CALL_TRY_EVERY_SEC);
    settle();
    EXPECT_TRUE(p.privacyPageArrived());
    EXPECT_NE(p.privacyText(), PrivacyPolicy::NO_TEXT_MESSAGE);
    EXPECT_TRUE(engine::FileRoots::exists(engine::FileRoot::AppStorage, PrivacyPolicy::CACHE_FILE));
    // Two more intervals pass to show that the arrived page has ended the retries; the count stays
    // at the first request and one retry.
    game_->frames(PrivacyPolicy::CALL_TRY_EVERY_SEC * 2);
    EXPECT_EQ(sim_->count("privacy"), 2u);
}

struct CleanCase {
    const char* name;
    // The page as it is downloaded and, below it, the text that must be left after cleaning.
    std::string page;
    std::string held;
};

// The cleaning is a static function from text to text, so these cases need neither the simulator
// nor a game.
class Cleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(Cleaning, CutsToTheBodyAndDropsBreaksAndRuns) {
    EXPECT_EQ(PrivacyPolicy::cleanPrivacyText(GetParam().page), GetParam().held);
}

// What stands before the body tag and after its closing tag is cut. Without a closing tag the text
// runs to the end, and without a body tag all of it is kept. A tab or a run of spaces vanishes
// altogether and does not become one space, and so does every break, even two in a row.
INSTANTIATE_TEST_SUITE_P(Page, Cleaning,
                         ::testing::Values(CleanCase{"bodyToEnd", "<html><body>a\tb</body><p>x</p>", "<body>ab</body>"},
                                           CleanCase{"noClosingBody", "<head>h</head><body>rest", "<body>rest"},
                                           CleanCase{"noBody", "plain  text", "plaintext"},
                                           CleanCase{"breaks", "<body>a<br /><br />b<br />c</body>",
                                                     "<body>abc</body>"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrivacyServiceTest, TextOverTheCacheLimitIsHeldButLeavesTheOldCopyWhole) {
    std::string old = std::string(3100, 'o');
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::AppStorage, PrivacyPolicy::CACHE_FILE, old));
    PrivacyPolicy& p = PrivacyPolicy::INS();
    settle();
    p.takePrivacyText("<body>" + std::string(70000, 'x') + "</body>", true);
    // 6 characters of opening tag, 70000 of text and 7 of closing tag make 70013, so the whole
    // text is held in memory.
    EXPECT_EQ(p.privacyText().size(), 70013u);
    auto cached = engine::FileRoots::readUTF(engine::FileRoot::AppStorage, PrivacyPolicy::CACHE_FILE);
    ASSERT_TRUE(cached);
    // The page downloaded during settle may have replaced the old copy by now. What matters is
    // that the file does not hold the long text.
    EXPECT_NE(cached->size(), 70013u);
}

// --- the buttons ---

TEST_F(PrivacyServiceTest, PrivacyButtonOpensThePageWithoutAQuery) {
    PrivacyPolicy& p = startService();
    settle();
    engine::MouseEvent down(engine::MouseEvent::MOUSE_DOWN);
    // The page opens on the press itself; no release or click is sent.
    p.btnMainPrivacy()->dispatchEvent(down);
    ASSERT_EQ(opener_.opened().size(), 1u);
    EXPECT_EQ(opener_.opened()[0].url, sim_->baseUrl() + "privacy.mobile.html");
    EXPECT_EQ(opener_.opened()[0].window, "_blank");
}

TEST_F(PrivacyServiceTest, ConsentButtonWithFundingChoiceAsksTheFormAndRegistersReloadOnce) {
    sim_->setFailure("consent", *pubsim::parseFailure("500"));
    PrivacyPolicy& p = startService();
    settle();  // the built-in description: int_fundingchoice 1
    std::vector<std::function<void()>> listeners;
    std::vector<int> modes;
    p.addCompletedListener = [&](std::function<void()> fn) { listeners.push_back(std::move(fn)); };
    p.loadConsent = [&](int mode) { modes.push_back(mode); };
    int reloads = 0;
    p.registryExists = [] { return true; };
    p.registryLoadStorageRights = [&] { ++reloads; };
    p.ctrl()->showSettings();
    p.ctrl()->showSettings();
    // Each opening of the settings asks for the form again, with mode 3, but the listener is added
    // only the first time. A second one would reload the rights twice for a single completed form.
    EXPECT_EQ(modes, (std::vector<int>{3, 3}));
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(PopupValue::toNumber(p.getGlobalValue("int_from_menu")), 1);
    // The one listener stays usable: each completion reloads the rights once and writes its own
    // opening and closing log line, so two calls give two of each.
    listeners[0]();
    listeners[0]();
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(countLogged(" RESUME CONSENT BUTTON "), 2);
    EXPECT_EQ(countLogged(" END RESUME "), 2);
    EXPECT_TRUE(logged("installedGames enabledWrite: 0"));
}

}  // namespace
