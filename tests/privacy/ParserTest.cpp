// The description grammar: named values and named blocks, names, order, duplicates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimContent.h"
#include "src/privacy/CtrlEU.h"
#include "src/privacy/PopupParser.h"
#include "src/privacy/PopupScript.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Turns the parser's pairs into standard ones, which compare with == and print in failure
// messages. Order and duplicates are kept, since the tests check both.
Pairs flat(const std::vector<PopupPair>& pairs) {
    Pairs out;
    for (const auto& p : pairs) out.emplace_back(p.name, p.value);
    return out;
}

// One row for either grammar: expected holds names with quoted values for parsePrm, and names with
// block bodies for parseObj.
struct GrammarCase {
    const char* what;
    std::string text;
    Pairs expected;
};

class NamedValues : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(NamedValues, ParsesAsWritten) {
    const auto& c = GetParam();
    EXPECT_EQ(flat(PopupParser::parsePrm(c.text)), c.expected) << c.what;
}

// A name is found by going back from the opening apostrophe past the colon until a comma, space or
// tab, and it ends before the first colon of that run. In "x:'1'\nb:'2'" nothing stops the run
// from the second value until the start of the text, so its first colon is the one after x and the
// second pair is named x as well.
INSTANTIATE_TEST_SUITE_P(
    Grammar, NamedValues,
    ::testing::Values(
        GrammarCase{"plain", "a:'1'", {{"a", "1"}}},
        GrammarCase{"blanks between colon and opener", "a:  \t'1'", {{"a", "1"}}},
        GrammarCase{"anything between colon and opener is skipped", "a:xy'1'", {{"a", "1"}}},
        GrammarCase{"name after a comma", "x:'1',b:'2'", {{"x", "1"}, {"b", "2"}}},
        GrammarCase{"name after a tab", "x:'1'\tb:'2'", {{"x", "1"}, {"b", "2"}}},
        GrammarCase{"name after a space with dots",
                    "a:'1' btnMainConsent.scaleX:'0'",
                    {{"a", "1"}, {"btnMainConsent.scaleX", "0"}}},
        // A line break does not end a name: the run back to the start holds two colons.
        GrammarCase{"line break is part of the run", "x:'1'\nb:'2'", {{"x", "1"}, {"x", "2"}}},
        GrammarCase{"two colons: the name ends before the first", "a:b:'v'", {{"a", "v"}}},
        GrammarCase{"text between pairs is ignored", "junk a:'1' more junk, b:'2' tail", {{"a", "1"}, {"b", "2"}}},
        GrammarCase{"several pairs of one name are kept", "a:'1', a:'2', a:'3'", {{"a", "1"}, {"a", "2"}, {"a", "3"}}},
        GrammarCase{"a value may hold colons and braces", "u:'http://x {y}'", {{"u", "http://x {y}"}}},
        GrammarCase{"empty value", "a:''", {{"a", ""}}},
        GrammarCase{"no colon: no name, the value is passed over", "'v' b:'2'", {{"b", "2"}}},
        GrammarCase{"unclosed value ends the scan", "a:'1', b:'2", {{"a", "1"}}}, GrammarCase{"empty text", "", {}}));

class NamedBlocks : public ::testing::TestWithParam<GrammarCase> {};

// The body comes back raw, with its blanks and inner blocks, so reaching a nested block takes
// another parseObj call on the returned value.
TEST_P(NamedBlocks, ParsesAsWritten) {
    const auto& c = GetParam();
    EXPECT_EQ(flat(PopupParser::parseObj(c.text)), c.expected) << c.what;
}

// Braces are counted to find the end of a block. In "g:{ p:{ a:{} } } h:{}" the depth rises to 3
// and returns to 0 at the brace before h, so g keeps everything between and p is not listed by
// itself. A block nested past MAX_DEPTH yields no pair at all, not a shortened one.
INSTANTIATE_TEST_SUITE_P(
    Grammar, NamedBlocks,
    ::testing::Values(GrammarCase{"plain", "p:{ a:'1' }", {{"p", " a:'1' "}}},
                      GrammarCase{"blanks between colon and brace", "p: \n{x}", {{"p", "x"}}},
                      GrammarCase{"nesting: only the outer block, body kept whole",
                                  "g:{ p:{ a:{} } } h:{}",
                                  {{"g", " p:{ a:{} } "}, {"h", ""}}},
                      // Apostrophes do not protect braces: the brace in the value closes the block.
                      GrammarCase{"a brace inside a value counts", "a:{ t:'}' }, b:{x}", {{"a", " t:'"}, {"b", "x"}}},
                      GrammarCase{"several blocks of one name are kept", "p:{1}, p:{2}", {{"p", "1"}, {"p", "2"}}},
                      GrammarCase{"text between blocks is ignored", "x p:{1} junk q:{2} }", {{"p", "1"}, {"q", "2"}}},
                      GrammarCase{"unclosed block ends the scan", "p:{1} q:{ r:{ }", {{"p", "1"}}},
                      GrammarCase{"nested deeper than the bound is dropped",
                                  "p:{" + std::string(PopupParser::MAX_DEPTH + 1, '{') +
                                      std::string(PopupParser::MAX_DEPTH + 1, '}') + "}",
                                  {}}));

// A name longer than the scan bound is dropped together with its value; it is not cut down to the
// characters that fit.
TEST(NameScan, LongNamesAreDropped) {
    std::string longName(PopupParser::MAX_NAME_SCAN + 10, 'n');
    EXPECT_TRUE(PopupParser::parsePrm(longName + ":'1'").empty());
    // Far from its colon, a value has no name either.
    EXPECT_TRUE(PopupParser::parsePrm("a:" + std::string(PopupParser::MAX_NAME_SCAN + 10, 'x') + "'1'").empty());
}

TEST(NameScan, ManyPairsWithoutSeparatorsStayLinear) {
    // Every name would reach back to the start of the text without the bound.
    std::string text;
    // There is no comma, space or tab in these 100,000 characters, so nothing but the bound can
    // stop a backward scan. Without it the 20,000 scans would cover about a billion characters in
    // total.
    for (int i = 0; i < 20000; ++i) text += "a:'1'";
    // Names that would reach further back than the bound are dropped, so the scan stays linear.
    auto pairs = PopupParser::parsePrm(text);
    // Has to be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(pairs.empty());
    // Only the pairs near the start, whose run back to the first character fits within the bound,
    // keep a name.
    EXPECT_LT(pairs.size(), 100u);
    EXPECT_EQ(pairs.front().name, "a");
}

// --- script splitting ---

struct SplitCase {
    const char* script;
    std::vector<std::string> commands;
    bool malformed = false;
};

class ScriptSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScriptSplit, Splits) {
    const auto& c = GetParam();
    bool malformed = false;
    auto views = PopupScript::split(c.script, malformed);
    // Copied into strings so that the result can be compared with the expected list and printed
    // when it differs.
    std::vector<std::string> got(views.begin(), views.end());
    EXPECT_EQ(got, c.commands) << c.script;
    EXPECT_EQ(malformed, c.malformed) << c.script;
}

// A command ends at a semicolon outside brackets, so "if(a==1)[b=1;c=2;]; d=1;" gives two
// commands, not four. A tail without its semicolon, such as " c=3", is dropped without counting as
// malformed; a bracket left open does count, yet the commands before it are kept. In "a=1;;b=2;"
// the scan for the second command begins after its first character, so the extra semicolon ends
// nothing and becomes part of ";b=2;".
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptSplit,
                         ::testing::Values(SplitCase{"goto=game", {}}, SplitCase{"goto=game;", {"goto=game;"}},
                                           SplitCase{"a=1; b=2; c=3", {"a=1;", " b=2;"}},
                                           SplitCase{"if(a==1)[b=1;c=2;]; d=1;", {"if(a==1)[b=1;c=2;];", " d=1;"}},
                                           SplitCase{"if(a==1)[if(b==1)[c=1;];];", {"if(a==1)[if(b==1)[c=1;];];"}},
                                           // The first character after a command is not examined.
                                           SplitCase{"a=1;;b=2;", {"a=1;", ";b=2;"}}, SplitCase{"a=1;[x]", {"a=1;"}},
                                           SplitCase{"a=1; if(x)[b=1;", {"a=1;"}, true}));

TEST(ScriptTokens, BlanksNextToTheOperatorAreSkipped) {
    auto c = PopupScript::compileCommand(" int_a =\t5 ;", 0);
    EXPECT_EQ(c.kind, PopupScript::Kind::Assign);
    EXPECT_EQ(c.left, "int_a");
    EXPECT_EQ(c.right, "5");
    // The first "=" splits an assignment and later ones stay in the right side, which is how a
    // property can be given a whole command as its value.
    auto t = PopupScript::compileCommand("btn_ok.onPress=cmd_goto=game;", 0);
    EXPECT_EQ(t.left, "btn_ok.onPress");
    EXPECT_EQ(t.right, "cmd_goto=game");
}

TEST(ScriptTokens, ConditionTakesTheFirstOperatorInOrder) {
    // "==" is tried before "<", wherever it stands.
    auto c = PopupScript::compileCommand("if(a<b==c)[x=1;];", 0);
    EXPECT_EQ(c.kind, PopupScript::Kind::Conditional);
    EXPECT_EQ(c.op, PopupScript::Op::Eq);
    EXPECT_EQ(c.left, "a<b");
    EXPECT_EQ(c.right, "c");
    // The two-character operator has to win here: splitting at ">" alone would leave "=18" as the
    // right side.
    auto g = PopupScript::compileCommand("if(int_age>=18)[x=1;];", 0);
    EXPECT_EQ(g.op, PopupScript::Op::Ge);
    EXPECT_EQ(g.left, "int_age");
    EXPECT_EQ(g.right, "18");
}

TEST(ScriptTokens, DeepNestingIsMalformedNotRecursion) {
    std::string s;
    // The brackets opened here are all closed again below, so the text is balanced and depth is
    // the only reason for it to be refused.
    for (int i = 0; i < 200; ++i) s += "if(a==a)[";
    s += "x=1;";
    for (int i = 0; i < 200; ++i) s += "];";
    // The bracket match gives up past the depth bound: the script is malformed, not run.
    auto script = PopupScript::compile(s);
    EXPECT_TRUE(script->malformedTail());
    // Not even the outermost condition survives, so no part of a script nested this deeply can
    // run.
    EXPECT_TRUE(script->steps().empty());
    // Nesting within the bound compiles into conditionals.
    auto ok = PopupScript::compile("if(a==a)[if(a==a)[x=1;];];");
    // Only the outer condition is a step of the script; the inner one belongs to its body. The
    // ASSERT protects the index below.
    ASSERT_EQ(ok->steps().size(), 1u);
    EXPECT_EQ(ok->steps()[0].command.kind, PopupScript::Kind::Conditional);
}

}  // namespace

// What the consent endpoint answers must be a description before it runs: only pairs (in
// blocks of pairs), names after a space, tab or comma, and a script that ends the popups.
TEST(WellFormed, DescriptionsAreTakenAndEverythingElseIsNot) {
    EXPECT_EQ(PopupParser::checkWellFormed(CtrlEU::BUILT_IN_DESCRIPTION), "");
    const std::string served = pubsim::consentDescription("AND");
    EXPECT_EQ(PopupParser::checkWellFormed(served), "");
    EXPECT_EQ(PopupParser::checkWellFormed("onStart:'goto = game ;'"), "");
    EXPECT_EQ(PopupParser::checkWellFormed("a:{ b:{ onPress:'goto=game;' } }"), "");

    const std::pair<std::string, const char*> bad[] = {
        {"", "no named values"},
        {" \r\n\t, ", "no named values"},
        {"<!DOCTYPE html><html><body>Sign in <a href='x'>here</a></body></html>", "colon"},
        {"<script>var c = { next:'/login' };</script>", "colon"},
        {"{ next:'/login' }", "not a pair"},
        {served.substr(0, served.size() / 2), ""},
        {served.substr(0, served.find("popup_group")), "goto=game"},
        {"onStart:'int_a=1;' trailing words", "colon"},
        {"onStart:'goto=game;'x:'1'", "separated"},
        {"onStart:'goto=game;',\nx:'1'", "not preceded"},
        {"a:{b:'1'} onStart:'goto=game;'", "not preceded"},
        {"onStart :'goto=game;'", "colon"},
        {"onStart:'goto=game;' x:", "without its value"},
        {"onStart:'goto=game;' x:5", "neither"},
        {"onStart:'goto=game;' x:'open", "apostrophe"},
        {"onStart:'goto=gamer;'", "goto=game"},
        {"onStart:'goto=game'", "goto=game"},
        {"onStart:'autogoto=game;'", "goto=game"},
        {"onStart:'goto=game;' x:'\xff'", "UTF-8"},
        {"onStart:'goto=game;' x:'\xc0\xaf'", "UTF-8"},
    };
    for (const auto& [text, why] : bad) {
        const std::string problem = PopupParser::checkWellFormed(text);
        EXPECT_FALSE(problem.empty()) << text;
        EXPECT_NE(problem.find(why), std::string::npos) << text << " -> " << problem;
    }
}
