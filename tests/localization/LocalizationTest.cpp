/*
 * Exercises Localization from the outside: fitting text into boxes, the keyed and plain-text
 * fields it remembers, and the picker it feeds. Most tests start from makeLocalizer(), which loads
 * three small language documents and makes the first choice, then hand fields to locText or
 * writeInArea and read back the text, size or y. changeLanguage goes through both kinds of field
 * again, so several tests compare a field before and after a switch. Expected sizes are worked out
 * from the fixed-advance measurer, so a change to its glyph or line ratio changes them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/Sprite.h"
#include "src/localization/Localization.h"
#include "tests/localization/LocalizerFixture.h"

namespace {

const std::string kEnglish =
    "\xEF\xBB\xBFIDS_TR_PLAY=Play\r\nIDS_TR_TWO=Hello World\r\nIDS_TR_LONG=Supercalifragilistic\r\n"
    "IDS_TR_A=Alpha\r\nIDS_TR_B=Beta\r\n// end of document DO NOT REMOVE THAT LINE\r\n";
// German has no IDS_TR_TWO or IDS_TR_LONG, and Swedish also lacks IDS_TR_B. A test that needs one
// of these keys after a switch has to add the line first.
const std::string kGerman =
    "\xEF\xBB\xBFIDS_TR_PLAY=Spielen\r\nIDS_TR_A=Anfang\r\nIDS_TR_B=Bett\r\n// end of document DO NOT REMOVE THAT "
    "LINE\r\n";
const std::string kSwedish =
    "\xEF\xBB\xBFIDS_TR_PLAY=Spela\r\nIDS_TR_A=Alfa\r\n// end of document DO NOT REMOVE THAT LINE\r\n";

class LocalizationTest : public LocalizerFixture {
protected:
    // English, German and Swedish, English current unless the store or device says otherwise.
    std::unique_ptr<Localization> makeLocalizer() {
        // The languages go in before the choice is made, because the last call can only pick from
        // those already added. With an empty store and the fixture's device language "en" it picks
        // English.
        auto loc = std::make_unique<Localization>();
        loc->addLanguage(kEnglish, "en_us", "EN", "english");
        loc->addLanguage(kGerman, "de", "DE", "deutsch");
        loc->addLanguage(kSwedish, "sv", "SV", "svenska");
        loc->loadCookiesOrUseOSlangOrSetDefault();
        return loc;
    }
    // Finds a language by its short code, the third argument of addLanguage ("DE", not "de"). An
    // unknown code throws, so a mistyped one fails the test here instead of passing an empty entry
    // on to changeLanguage.
    static const Localization::Entry& entry(Localization& loc, const std::string& code) {
        for (const auto& e : loc.languages())
            if (e->short_ == code) return e;
        throw std::runtime_error("no entry " + code);
    }
};

TEST_F(LocalizationTest, PrintsItsBannerWhenMade) {
    Localization loc;
    EXPECT_TRUE(log().contains("[Localization v1.73]"));
}

// ---- fitting with the fixed-advance measurer (glyph 0.6 × size wide, line 1.2 × size high)

struct FitCase {
    const char* name;
    double boxWidth, boxHeight, fieldSize;
    const char* key;  // through locText when set, else writeInArea of `text`
    const char* text;
    int lineLimit;
    // -1 starts from the field's own size. Other negative values do not: -5 is expected to end at
    // 29 although the field is set to 20.
    int size;  // writeInArea's size
    double expectSize;
    const char* expectText;
};

class FitCases : public LocalizationTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitCases, ShrinksUntilTheTextFits) {
    const FitCase& c = GetParam();
    auto loc = makeLocalizer();
    auto field = makeField(c.boxWidth, c.boxHeight, c.fieldSize);
    // The two entry points differ by one point for the same text and box: "Play" in a 200 × 40 box
    // at 20 ends at 20 through writeInArea and at 21 through locText.
    if (c.key)
        loc->locText(field, c.key, c.lineLimit, true, Localization::CASE_NO, false);
    else
        loc->writeInArea(field, c.text, c.lineLimit, c.size, false);
    EXPECT_EQ(sizeOf(*field), c.expectSize);
    EXPECT_EQ(field->text(), c.expectText);
    // makeField leaves bold unset, so it can only come from the fit.
    EXPECT_EQ(field->getTextFormat(0).bold, true);
}

// A line needs 0.6 × size per character plus 5. "Hello World" (11 characters) in a 100-wide box
// needs 104 at size 15 and 97.4 at 14, so a single line ends at 14. "Supercalifragilistic" (20)
// needs 101 at 8 and 89 at 7, and its limit of 3 does not help because the word is kept whole.
// Starting from 150, the text stops at 51 while still 336.6 wide: the steps run out before it
// fits.
INSTANTIATE_TEST_SUITE_P(
    Texts, FitCases,
    ::testing::Values(FitCase{"ShortDirectKeepsFieldSize", 200, 40, 20, nullptr, "Play", 1, -1, 20, "Play"},
                      FitCase{"ShortKeyedOnePointAbove", 200, 40, 20, "IDS_TR_PLAY", nullptr, 1, -1, 21, "Play"},
                      FitCase{"TwoWordsLimitTwoBreak", 100, 100, 20, nullptr, "Hello World", 2, -1, 20, "Hello\nWorld"},
                      FitCase{"TwoWordsLimitOneShrink", 100, 100, 20, nullptr, "Hello World", 1, -1, 14, "Hello World"},
                      FitCase{"KeyedLimitZeroCountsAsOne", 100, 100, 20, "IDS_TR_TWO", nullptr, 0, -1, 14,
                              "Hello World"},
                      FitCase{"OverWideWordShrinksToOneLine", 100, 100, 20, nullptr, "Supercalifragilistic", 3, -1, 7,
                              "Supercalifragilistic"},
                      FitCase{"HundredStepsAtMost", 100, 100, 20, nullptr, "Hello World", 1, 150, 51, "Hello World"},
                      FitCase{"NeverBelowOnePoint", 3, 3, 20, nullptr, "Hi", 1, -1, 1, "Hi"},
                      FitCase{"NegativeStartBecomesThirty", 100, 100, 20, nullptr, "Play", 1, -5, 29, "Play"}),
    [](const auto& info) { return std::string(info.param.name); });

// Swedish takes 2 off the fitted size, so 20 becomes 18 and the keyed 21 becomes 19. Getting 20
// and 21 back in English shows that a refit starts from the stored size; starting from the reduced
// size on the field would lose two points for good.
TEST_F(LocalizationTest, SwedishEndsTwoPointsSmallerUntilEnglishReturns) {
    auto loc = makeLocalizer();
    loc->changeLanguage(entry(*loc, "SV"));
    auto area = makeField(200, 40, 20);
    auto keyed = makeField(200, 40, 20);
    loc->writeInArea(area, "Play");
    loc->locText(keyed, "IDS_TR_PLAY", 1);
    EXPECT_EQ(sizeOf(*area), 18);
    EXPECT_EQ(sizeOf(*keyed), 19);
    EXPECT_EQ(keyed->text(), "Spela");

    loc->changeLanguage(entry(*loc, "EN"));
    EXPECT_EQ(sizeOf(*area), 20);
    EXPECT_EQ(sizeOf(*keyed), 21);
    EXPECT_EQ(keyed->text(), "Play");
}

// The fit alone already ends at 1 in this box, so taking Swedish's 2 points off would give -1. The
// lower bound has to hold after that cut as well as during the shrinking.
TEST_F(LocalizationTest, SwedishNeverGoesBelowOnePoint) {
    auto loc = makeLocalizer();
    loc->changeLanguage(entry(*loc, "SV"));
    auto field = makeField(3, 3, 20);
    loc->writeInArea(field, "Hi");
    EXPECT_EQ(sizeOf(*field), 1);
}

// Wraps the fixed-advance measurer and keeps the smallest size any layout was asked for.
class SmallestSizeMeasurer : public engine::TextMeasurer {
public:
    void layout(const engine::TextLayoutRequest& request, double alignWidth, engine::TextLayout& out) override {
        // Each run must carry a size, as it is dereferenced without a check. The minimum is taken
        // before the request is passed on, so sizes tried and then dropped during a fit count too.
        for (const auto& run : *request.runs) smallest = std::min(smallest, *run.format.size);
        inner.layout(request, alignWidth, out);
    }
    engine::FixedAdvanceMeasurer inner;
    double smallest = 1e9;
};

// Checking the field's final size would miss a bad size that was measured and then corrected. The
// exact match with 1 also proves that the measurer was used, since it would otherwise still read
// 1e9.
TEST_F(LocalizationTest, NoLayoutIsAskedForASizeBelowOne) {
    auto measurer = std::make_shared<SmallestSizeMeasurer>();
    // The measurer is shared by the whole process, so it is taken out again before the check. The
    // local pointer keeps it alive for reading the result.
    engine::TextMeasurer::install(measurer);
    auto loc = makeLocalizer();
    loc->changeLanguage(entry(*loc, "SV"));
    auto field = makeField(3, 3, 20);
    loc->writeInArea(field, "Hi");
    engine::TextMeasurer::install(nullptr);
    EXPECT_EQ(measurer->smallest, 1);
}

struct RatioCase {
    double scaleX, scaleY, expectK;
};

class MeasuringFactor : public LocalizationTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(MeasuringFactor, WidensTextOnlyAtThreeQuartersAndFourFifths) {
    auto loc = makeLocalizer();
    auto parent = std::make_shared<engine::Sprite>();
    parent->setScaleX(GetParam().scaleX);
    parent->setScaleY(GetParam().scaleY);
    auto field = makeField(200, 40, 20);
    // The scale sits on the parent, not on the field, so the factor must take the field's
    // ancestors into account. The field has to be attached before the fit, which is what sets the
    // factor read below.
    parent->addChild(field);
    loc->writeInArea(field, "Play");
    EXPECT_DOUBLE_EQ(loc->measuringFactor(), GetParam().expectK);
}

INSTANTIATE_TEST_SUITE_P(Ratios, MeasuringFactor,
                         ::testing::Values(RatioCase{1, 1, 1}, RatioCase{0.75, 1, 1.1}, RatioCase{0.8, 1, 1.1},
                                           RatioCase{0.6, 0.8, 1.1}, RatioCase{0.9, 1, 1}, RatioCase{1, 0.75, 1},
                                           RatioCase{0.7, 1, 1}));

TEST_F(LocalizationTest, WiderMeasureShrinksANearFit) {
    // "Hello" at 20 is 60 wide: it fits a 66-wide box as measured, not at 1.1 × 60 + 5.
    auto loc = makeLocalizer();
    auto plain = makeField(66, 100, 20);
    loc->writeInArea(plain, "Hello");
    EXPECT_EQ(sizeOf(*plain), 20);

    auto scaled = makeField(88, 100, 20);
    scaled->setScaleX(0.75);  // 66 wide in its parent's space, measured 10 % wider
    loc->writeInArea(scaled, "Hello");
    // At 19 the text needs 1.1 × 57 + 5 = 67.7, too wide for 66; at 18 it needs 1.1 × 54 + 5 =
    // 64.4 and fits.
    EXPECT_EQ(sizeOf(*scaled), 18);
}

// The centre is the field's y plus half its box height, 100 + 20 = 120. The 2 is the gap a text
// field keeps above its text, so the field itself stands that much higher than the text: 120 - 2 -
// 12.6 = 105.4.
TEST_F(LocalizationTest, CentresKeyedAndAreaFieldsOnTheirBoxes) {
    auto loc = makeLocalizer();
    auto keyed = makeField(200, 40, 20, 100);
    loc->locText(keyed, "IDS_TR_PLAY", 1);  // size 21: text 25.2 high around centre 120
    EXPECT_DOUBLE_EQ(keyed->y(), 120 - 2 - 25.2 / 2);

    auto area = makeField(200, 40, 20, 100.5);
    loc->writeInArea(area, "Play");  // size 20: text 24 high around centre 120.5
    EXPECT_DOUBLE_EQ(area->y(), 120.5 - 2 - 24.0 / 2);

    // A second fit centres on the stored centre, not on where the field has moved.
    loc->writeInArea(area, "Play");
    EXPECT_DOUBLE_EQ(area->y(), 120.5 - 2 - 24.0 / 2);
}

// The missing-key mark goes through the case option like any other text, so the key inside it is
// lowered on screen. The log keeps the key as it was asked for, which makes it searchable.
TEST_F(LocalizationTest, MissingKeyShowsMarkAfterCase) {
    auto loc = makeLocalizer();
    auto field = makeField(400, 40, 10);
    loc->locText(field, "IDS_TR_NOPE", 1, true, Localization::CASE_LOW);
    EXPECT_EQ(field->text(), "!!!ids_tr_nope!!!");
    EXPECT_TRUE(log().contains("[!!!LOCALISATION ERROR!!!] ::getTxt text is absent: IDS_TR_NOPE"));
}

// ---- the registries

TEST_F(LocalizationTest, FieldKeepsItsFirstKeyCaseAndLimit) {
    auto loc = makeLocalizer();
    auto field = makeField(200, 40, 20);
    loc->locText(field, "IDS_TR_A", 1, true, Localization::CASE_UP);
    // The field is already registered, so the new key, limit and case are ignored and it is drawn
    // again from its first registration. The German text below, also in capitals, shows that the
    // stored entry did not change either.
    loc->locText(field, "IDS_TR_B", 3, true, Localization::CASE_NO);
    EXPECT_EQ(field->text(), "ALPHA");

    loc->changeLanguage(entry(*loc, "DE"));
    EXPECT_EQ(field->text(), "ANFANG");
}

TEST_F(LocalizationTest, LanguageChangeRedrawsEveryField) {
    auto loc = makeLocalizer();
    auto a = makeField(200, 40, 20);
    auto b = makeField(200, 40, 20);
    loc->locText(a, "IDS_TR_A", 1);
    loc->locText(b, "IDS_TR_PLAY", 1, true, Localization::CASE_UP);
    loc->changeLanguage(entry(*loc, "DE"));
    EXPECT_EQ(a->text(), "Anfang");
    EXPECT_EQ(b->text(), "SPIELEN");
    EXPECT_EQ(loc->currentLanguage()->short_, "DE");
}

TEST_F(LocalizationTest, DestroyedFieldIsSkipped) {
    auto loc = makeLocalizer();
    auto gone = makeField(200, 40, 20);
    auto kept = makeField(200, 40, 20);
    auto goneArea = makeField(200, 40, 20);
    loc->locText(gone, "IDS_TR_A", 1);
    loc->locText(kept, "IDS_TR_B", 1);
    loc->writeInArea(goneArea, "Plain");
    // Expiry after the reset proves that registration does not keep a field alive. The language
    // change then has to step over dead entries in both the keyed and the area registry and still
    // reach the live field.
    std::weak_ptr<engine::TextField> watch = gone;
    gone.reset();
    goneArea.reset();
    ASSERT_TRUE(watch.expired());

    loc->changeLanguage(entry(*loc, "DE"));
    EXPECT_EQ(kept->text(), "Bett");
}

// Adding a language does not make it current. Until the first choice is made, locText neither
// draws nor registers, so a field passed too early stays untouched even after the choice and must
// be passed again.
TEST_F(LocalizationTest, NothingHappensBeforeTheFirstChoice) {
    Localization loc;
    loc.addLanguage(kEnglish, "en_us", "EN", "english");
    auto field = makeField(200, 40, 20);
    field->setText("placeholder");
    loc.locText(field, "IDS_TR_A", 1);
    EXPECT_EQ(field->text(), "placeholder");

    loc.loadCookiesOrUseOSlangOrSetDefault();
    EXPECT_EQ(field->text(), "placeholder");  // it was never registered
}

// The size given to writeInArea, 16, is what gets stored, not the field's own 20. The text stays
// "Play" in German because an area field holds plain text with no key to look up.
TEST_F(LocalizationTest, AreaFieldsAreRefittedWithTheirStoredSize) {
    auto loc = makeLocalizer();
    auto field = makeField(200, 40, 20);
    loc->writeInArea(field, "Play", 1, 16);
    EXPECT_EQ(sizeOf(*field), 16);
    loc->changeLanguage(entry(*loc, "DE"));
    EXPECT_EQ(sizeOf(*field), 16);
    EXPECT_EQ(field->text(), "Play");
}

// ---- the picker slot

class FakePicker : public LocPicker {
public:
    void addLang(const std::shared_ptr<const LocLanguage>& entry) override { added.push_back(entry->iconLabel); }
    void redrawChosenLang(const LocLanguage& entry) override { chosen.push_back(entry.iconLabel); }
    std::shared_ptr<engine::DisplayObject> displayObject() override { return clip; }

    std::vector<std::string> added, chosen;
    std::shared_ptr<engine::Sprite> clip = std::make_shared<engine::Sprite>();
    // Kept so that the test can play the part of a user choosing a language, and can call it again
    // once the localizer is gone.
    Localization::LanguageChange change;
};

TEST_F(LocalizationTest, PickerSlotIsFedWhenAFactoryIsSet) {
    std::shared_ptr<FakePicker> picker;
    // The factory is static and outlives this test, while the lambda holds a reference to a local
    // variable. It is therefore cleared as soon as the localizer is built, which also keeps
    // NoPickerWithoutAFactory independent of test order.
    Localization::setPickerFactory(
        [&](Localization&, Localization::LanguageChange change, int columns, const std::string& alignment) {
            EXPECT_EQ(columns, 3);
            EXPECT_EQ(alignment, Localization::MENU_ALIGNMENT_CENTER);
            picker = std::make_shared<FakePicker>();
            picker->change = std::move(change);
            return picker;
        });
    auto loc = makeLocalizer();
    Localization::setPickerFactory({});
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->added, (std::vector<std::string>{"en_us", "de", "sv"}));
    EXPECT_EQ(picker->chosen, (std::vector<std::string>{"en_us"}));
    EXPECT_EQ(loc->mcComboBox(), picker);

    // A choice through the picker saves it and redraws.
    auto keyed = makeField(200, 40, 20);
    loc->locText(keyed, "IDS_TR_A", 1);
    picker->change(entry(*loc, "DE"));
    EXPECT_EQ(keyed->text(), "Anfang");
    EXPECT_EQ(savedChoice()["loc"], engine::Value("DE"));

    // Joining the stage re-fits the area fields.
    auto area = makeField(200, 40, 20);
    loc->writeInArea(area, "Play");
    // Puts a wrong size on the field by hand, so that finding 20 afterwards can only be the work
    // of the refit.
    area->setTextFormat([] {
        engine::TextFormat f;
        f.size = 40;
        return f;
    }());
    picker->clip->dispatchEvent(engine::Event(engine::DisplayEvents::ADDED_TO_STAGE));
    EXPECT_EQ(sizeOf(*area), 20);

    // Once the localizer is gone its picker's operations do nothing.
    loc.reset();
    // The picker and its clip outlive the localizer here, as they can when something else still
    // holds them. Both the stored operation and the clip's listener must notice that the localizer
    // is gone before using it.
    picker->change(nullptr);
    picker->clip->dispatchEvent(engine::Event(engine::DisplayEvents::ADDED_TO_STAGE));
}

TEST_F(LocalizationTest, NoPickerWithoutAFactory) {
    auto loc = makeLocalizer();
    EXPECT_EQ(loc->mcComboBox(), nullptr);
}

}  // namespace
