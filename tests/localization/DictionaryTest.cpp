/*
 * Checks how a strings file becomes a dictionary and how lookups answer from it. Raw bytes are
 * decoded to valid UTF-8, split into lines and stored as key and text; getTxt then asks the
 * dictionary itself and, if that has no usable text, its reserve. Two tables drive the line rules
 * and the lookup rules, and single tests cover logging, refilling and decoding. LogCapture objects
 * collect the error lines, which are part of the tested behaviour.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/localization/LocalizationDictionary.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct ParseCase {
    const char* name;
    std::string asset;  // raw bytes, decoded as a strings asset
    Entries expect;     // key → expected stored text (nullopt: not stored)
    // Number of stored keys in total, which catches stray entries that the list of expected keys
    // would not mention.
    std::size_t size;
};

const std::string kBom = "\xEF\xBB\xBF";

class ParseCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCases, StoresWhatTheLineRulesKeep) {
    const ParseCase& c = GetParam();
    LocalizationDictionary dic;
    // Looking up a key that was not stored logs an error line, as does a line without '='. Both
    // are expected here and are collected instead of checked.
    engine::LogCapture quiet;
    dic.parseAndFillDic(LocalizationDictionary::decodeStringsAsset(c.asset));
    EXPECT_EQ(dic.size(), c.size);
    for (const auto& [key, text] : c.expect) {
        std::optional<std::string> got = dic.getTxt(key);
        EXPECT_EQ(got, text) << "key '" << key << "'";
    }
}

// Lines end at LF and lose their last character, which is normally the CR. "KEY=word" with no CR
// therefore stores "wor". The length test counts code points with the CR included and needs at
// least five: "AB=c" plus CR is five and is kept, "A=b" plus CR is four and is ignored, and "KEY="
// plus CR just passes and stores an empty text.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseCases,
    ::testing::Values(
        ParseCase{"BomThenEntry", kBom + "IDS_TR_PLAY=Play\r\n// end\r\n", {{"IDS_TR_PLAY", "Play"}}, 1},
        ParseCase{"FiveCharacters", "AB=c\r\n", {{"AB", "c"}}, 1},
        ParseCase{"FourCharactersIgnored", "A=b\r\nAB=cd\r\n", {{"A", std::nullopt}, {"AB", "cd"}}, 1},
        ParseCase{"CommentIgnored", "//X=comment\r\nKEY=v1\r\n", {{"//X", std::nullopt}, {"KEY", "v1"}}, 1},
        ParseCase{"LeadingSpaceIgnored", " KEY=skip\r\nK2=ok\r\n", {{" KEY", std::nullopt}, {"K2", "ok"}}, 1},
        ParseCase{"OnlyFirstEqualsSplits", "KEY=a=b=c\r\n", {{"KEY", "a=b=c"}}, 1},
        ParseCase{"BackslashBreaksLine", "KEY=two\\words\r\n", {{"KEY", "two\nwords"}}, 1},
        ParseCase{"LaterDuplicateWins", "KEY=first\r\nKEY=second\r\n", {{"KEY", "second"}}, 1},
        ParseCase{"SpaceBeforeEqualsKept", "KEY =spaced\r\n", {{"KEY ", "spaced"}, {"KEY", std::nullopt}}, 1},
        ParseCase{"LfOnlyLosesLastLetter", "KEY=word\n", {{"KEY", "wor"}}, 1},
        ParseCase{"NoLineEndLosesLastLetter", "KEY=word", {{"KEY", "wor"}}, 1},
        ParseCase{"LastLetterIsOneCodePoint", "KEY=caf\xC3\xA9", {{"KEY", "caf"}}, 1},
        ParseCase{"LineWithoutEqualsSkipped", "NOEQUALS\r\nKEY=kept\r\n", {{"KEY", "kept"}}, 1},
        ParseCase{"NonAsciiCountsCodePoints", "\xC3\xA9=\xC3\xA9\r\n", {}, 0},  // é=é CR: 4 characters
        ParseCase{"EmptyTextStored", "KEY=\r\n", {{"KEY", ""}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DictionaryParse, LogsLineWithoutEqualsByNumberAndReadsOn) {
    LocalizationDictionary dic;
    engine::LogCapture log;
    // Line numbers start at 1 and count comments too, so the line without a sign is reported as 3.
    // The entry after it proves that parsing continues.
    dic.parseAndFillDic("// head\r\nA=bc\r\nNO_SIGN_HERE\r\nKEY=kept\r\n");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "[!!!LOCALISATION ERROR!!!] sign '=' not exist in line:3");
    EXPECT_EQ(dic.getTxt("KEY"), "kept");
}

TEST(DictionaryParse, SecondFileLeavesNothingOfTheFirst) {
    LocalizationDictionary dic;
    engine::LogCapture quiet;
    dic.parseAndFillDic("ONE=first\r\n");
    dic.parseAndFillDic("TWO=second\r\n");
    EXPECT_EQ(dic.getTxt("ONE"), std::nullopt);
    EXPECT_EQ(dic.getTxt("TWO"), "second");
}

TEST(DictionaryDecode, DropsMarkAndReplacesBrokenBytes) {
    EXPECT_EQ(LocalizationDictionary::decodeStringsAsset(kBom + "abc"), "abc");
    // The literal is split because b is a hex digit: written together, it would be read as part of
    // the escape before it.
    EXPECT_EQ(LocalizationDictionary::decodeStringsAsset("a\xFF"
                                                         "b"),
              "a\xEF\xBF\xBD"
              "b");
    // A lead byte whose continuation is cut off becomes one replacement character, while the
    // complete three-byte sequence below passes unchanged.
    EXPECT_EQ(LocalizationDictionary::decodeStringsAsset("\xC3"), "\xEF\xBF\xBD");
    EXPECT_EQ(LocalizationDictionary::decodeStringsAsset("\xE4\xB8\xAD"), "\xE4\xB8\xAD");  // 中
}

// Lookups: the chosen file, then the reserve, and what each missing case answers.
struct LookupCase {
    const char* name;
    const char* key;
    bool withReserve;
    std::optional<std::string> expect;
    // How many "text is absent" lines the lookup logs. The dictionary and its reserve each log
    // their own miss, so a key found in neither gives 2.
    std::size_t absentLines;
};

class LookupCases : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupCases, FallsBackToTheReserve) {
    const LookupCase& c = GetParam();
    LocalizationDictionary dic;
    dic.parseAndFillDic("OWN=own text\r\nEMPTY=\r\n");
    if (c.withReserve)
        dic.setReserveDictionary(kBom + "OWN=reserve own\r\nEMPTY=reserve empty\r\nONLY_RESERVE=reserve\r\n");
    // Starts capturing only after both dictionaries are filled, so the count covers the lookup
    // alone.
    engine::LogCapture log;
    EXPECT_EQ(dic.getTxt(c.key), c.expect);
    ASSERT_EQ(log.lines().size(), c.absentLines);
    for (const auto& line : log.lines())
        EXPECT_EQ(line, std::string("[!!!LOCALISATION ERROR!!!] ::getTxt text is absent: ") + c.key);
}

// An own text that is empty counts as a miss: it logs one line and the reserve answers. Without a
// reserve the stored empty text is still returned, whereas a key that was never stored gives
// nullopt.
INSTANTIATE_TEST_SUITE_P(Keys, LookupCases,
                         ::testing::Values(LookupCase{"OwnText", "OWN", true, "own text", 0},
                                           LookupCase{"EmptyAsksReserve", "EMPTY", true, "reserve empty", 1},
                                           LookupCase{"AbsentAsksReserve", "ONLY_RESERVE", true, "reserve", 1},
                                           LookupCase{"MissingEverywhere", "NOWHERE", true, std::nullopt, 2},
                                           LookupCase{"EmptyWithoutReserve", "EMPTY", false, "", 1},
                                           LookupCase{"AbsentWithoutReserve", "NOWHERE", false, std::nullopt, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DictionaryReserve, SettingAgainRefillsTheSameReserve) {
    LocalizationDictionary dic;
    dic.setReserveDictionary("FIRST=one\r\n");
    const LocalizationDictionary* reserve = dic.reserveDictionary();
    dic.setReserveDictionary("SECOND=two\r\n");
    // The reserve object is kept and only its contents are replaced, so a pointer taken earlier
    // still refers to the current reserve. "FIRST" must be gone, as no old entries survive a
    // refill.
    EXPECT_EQ(dic.reserveDictionary(), reserve);
    engine::LogCapture quiet;
    EXPECT_EQ(dic.getTxt("FIRST"), std::nullopt);
    EXPECT_EQ(dic.getTxt("SECOND"), "two");
}

}  // namespace
