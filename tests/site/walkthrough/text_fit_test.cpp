// Caption fitting and card wrapping, measured at 10 px a character.
#include "site/walkthrough/text_fit.hpp"

#include <gtest/gtest.h>

#include "common/text.hpp"

namespace tessary::site {
namespace {

double tenPerCharacter(const std::string& s) { return 10.0 * codePointLength(s); }

TEST(FitLine, LongCaptionsEndInAnEllipsis) {
    struct Case {
        std::string text;
        double limit;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"C-01 · Invert", 950, "C-01 · Invert"},
        {std::string(120, 'x'), 950, std::string(94, 'x') + "…"},  // 120 → 94 characters, two at a time
        {"abcdefgh ijk", 95, "abcdefgh…"},                          // the cut leaves a space: removed
        {"abcd", 10, "ab…"},                                         // stops at 3 characters or fewer
        {"ÉÉÉÉÉÉ", 30, "ÉÉ…"},                                       // whole characters, not bytes
        {"", 10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fitLine(c.text, c.limit, tenPerCharacter), c.shown) << c.text;
}

TEST(WrapLines, WordsFillLinesUpToTheMostLines) {
    // A title three lines long at 200 px shows its first two.
    EXPECT_EQ(wrapLines("North Lakeside   Commons Lot F stormwater and grading set", 200, 2, tenPerCharacter),
              (std::vector<std::string>{"North Lakeside", "Commons Lot F"}));
    EXPECT_EQ(wrapLines("North Lakeside Commons Lot F stormwater and grading set", 200, 5, tenPerCharacter).size(), 4u);
    // A word wider than the line stands alone and is not broken.
    EXPECT_EQ(wrapLines("a verylongwordthatdoesnotfit b", 100, 3, tenPerCharacter),
              (std::vector<std::string>{"a", "verylongwordthatdoesnotfit", "b"}));
    EXPECT_TRUE(wrapLines("   ", 100, 2, tenPerCharacter).empty());
}

} // namespace
} // namespace tessary::site
