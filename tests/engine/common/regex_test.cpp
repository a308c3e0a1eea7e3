/*
 * Checks that the Regex wrapper follows JavaScript's rules for flags, anchors, lookahead and
 * repeated matching.
 */
#include <gtest/gtest.h>

#include "common/regex.hpp"

using namespace tessary;

TEST(Regex, JavaScriptFlavouredSyntaxAndFlags) {
    Regex lookahead(R"((\d+)\s*LF(?=\s+OF\b))", "i");
    auto m = lookahead.search("install 120 lf of pipe");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->group(1), "120");
    // The lookahead needs OF after the unit, so a bare length fails.
    EXPECT_FALSE(lookahead.test("120 LF"));
    // $ matches only at the very end, as without the m flag in JavaScript.
    EXPECT_FALSE(Regex("^C-1$").test("C-1\n"));
    EXPECT_TRUE(Regex("^c-1$", "i").test("C-1"));
    EXPECT_THROW(Regex("(unclosed"), std::invalid_argument);
}

TEST(Regex, GlobalIterationStepsOverEmptyMatchesAndUtf8) {
    Regex words(R"(\w*)");
    std::vector<std::string> found;
    // After an empty match the search moves on by a whole character. The two bytes of ± therefore
    // give one empty match, not two.
    for (const Match& m : words.searchAll("ab ±c")) found.emplace_back(m.group());
    EXPECT_EQ(found, (std::vector<std::string>{"ab", "", "", "c", ""}));
    EXPECT_EQ(Regex(R"(\s+)").replaceAll("A  B\tC", " "), "A B C");
    EXPECT_EQ(Regex(R"((\d),(\d))").replaceAll("1,200 LF", [](const Match& m) {
                  return std::string(m.group(1)) + std::string(m.group(2));
              }),
              "1200 LF");
    auto optional = Regex("(A)?(B)").search("B");
    ASSERT_TRUE(optional);
    // An unmatched group reads as "", so only has() tells it from a group that matched nothing.
    EXPECT_FALSE(optional->has(1));
    EXPECT_EQ(optional->group(1), "");
}
