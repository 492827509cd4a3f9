/*
 * Checks letter case in two ways: table rows run whole strings through Localization::applyCase
 * with each option, and a sweep compares TextCase::upperOf with lowerOf one code point at a time.
 * The rows fix the rules for words and scripts, while the sweep catches pairs of mappings that
 * disagree.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/localization/Localization.h"
#include "src/localization/TextCase.h"

namespace {

struct CaseOptionCase {
    const char* name;
    const char* text;
    // Spelled out as plain text, so a row can also pass an option that does not exist; such an
    // option leaves the text as it is.
    const char* option;
    const char* expect;
};

class CaseOptions : public ::testing::TestWithParam<CaseOptionCase> {};

TEST_P(CaseOptions, MapEachCodePoint) {
    const CaseOptionCase& c = GetParam();
    EXPECT_EQ(Localization::applyCase(c.text, c.option), c.expect);
}

// For the "first" options, a space is passed over and the next character takes the turn, letter or
// not: in "1st place" the digit uses it up and "s" stays small. In caseUpFirstAll only a space
// opens a new turn, so "one\ntwo three" becomes "One\ntwo Three". Neither option lowers the
// remaining letters.
INSTANTIATE_TEST_SUITE_P(
    Options, CaseOptions,
    ::testing::Values(CaseOptionCase{"UpAscii", "hello world", "caseUp", "HELLO WORLD"},
                      CaseOptionCase{"UpLatin1", "français àéîõü ÿ", "caseUp", "FRANÇAIS ÀÉÎÕÜ Ÿ"},
                      CaseOptionCase{"UpLatinExtended", "čeština łódź ğüşı ő", "caseUp", "ČEŠTINA ŁÓDŹ ĞÜŞI Ő"},
                      CaseOptionCase{"UpVietnamese", "ạ ế ỹ", "caseUp", "Ạ Ế Ỹ"},
                      CaseOptionCase{"UpRomanian", "ș ț", "caseUp", "Ș Ț"},
                      CaseOptionCase{"UpGreek", "καλημέρα ς", "caseUp", "ΚΑΛΗΜΈΡΑ Σ"},
                      CaseOptionCase{"UpCyrillic", "русский ёж", "caseUp", "РУССКИЙ ЁЖ"},
                      CaseOptionCase{"UpKeepsSharpS", "straße", "caseUp", "STRAßE"},
                      CaseOptionCase{"UpLeavesOtherScripts", "中文 한국어 ไทย 123", "caseUp", "中文 한국어 ไทย 123"},
                      CaseOptionCase{"LowMixed", "ÀÉÎ ČŁŹ ΑΒΓ ДЖЯ İ", "caseLow", "àéî čłź αβγ джя i"},
                      CaseOptionCase{"LowMissingMark", "!!!IDS_TR_X!!!", "caseLow", "!!!ids_tr_x!!!"},
                      CaseOptionCase{"FirstOnly", "hello world", "caseUpFirst", "Hello world"},
                      CaseOptionCase{"FirstAfterLeadingSpaces", "  hello world", "caseUpFirst", "  Hello world"},
                      CaseOptionCase{"FirstNonLetterTakesTheTurn", "1st place", "caseUpFirst", "1st place"},
                      CaseOptionCase{"FirstNeverLowers", "hELLO", "caseUpFirst", "HELLO"},
                      CaseOptionCase{"FirstAccented", "élan", "caseUpFirst", "Élan"},
                      CaseOptionCase{"AllWords", "hello big world", "caseUpFirstAll", "Hello Big World"},
                      CaseOptionCase{"AllIgnoresLineBreaks", "one\ntwo three", "caseUpFirstAll", "One\ntwo Three"},
                      CaseOptionCase{"AllNeverLowers", "hELLO wORLD", "caseUpFirstAll", "HELLO WORLD"},
                      CaseOptionCase{"NoChange", "MiXeD", "caseNo", "MiXeD"},
                      CaseOptionCase{"UnknownOptionNoChange", "MiXeD", "caseWhatever", "MiXeD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextCaseMapping, EveryMappedLetterRoundTrips) {
    // A letter that upper-cases to something else must lower-case back to itself, except the
    // few lower-case forms that share an upper case with another letter.
    for (char32_t c = 0; c < 0x2000; ++c) {
        if (c == 0x0131 || c == 0x017F || c == 0x03C2 || c == 0x00B5 || c == 0x1E9B) continue;
        char32_t u = TextCase::upperOf(c);
        // A letter that upperOf leaves alone is not checked, so a missing mapping passes here and
        // has to be caught by a table row.
        if (u != c) {
            EXPECT_EQ(TextCase::lowerOf(u), c) << std::hex << static_cast<unsigned>(c);
        }
    }
}

}  // namespace
