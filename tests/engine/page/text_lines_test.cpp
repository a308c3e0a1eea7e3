/*
 * Checks the two steps that lead from PDF text items to lines: makeRuns cleans the text and works
 * out size, angle and advance, and buildLines joins runs that continue one another along a
 * baseline. linesOf chains the two, so the line tests see only the end result, while the MakeRuns
 * tests look at the runs in between. runBox is checked against worked numbers and then serves to
 * state the box expected of a joined line.
 */
#include <gtest/gtest.h>

#include "page/page_model.hpp"
#include "text_items.hpp"

namespace tessary {
namespace {

using testing::textItem;

std::vector<std::string> textsOf(const std::vector<TextLine>& lines) {
    std::vector<std::string> texts;
    for (const TextLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

std::vector<TextLine> linesOf(const std::vector<pdf::TextItem>& items) {
    return buildLines(makeRuns(items), 0);
}

struct JoinCase {
    const char* name;
    // Negative when "CD" starts before "AB" ends: -0.2 is an overlap of 2 units at size 10.
    double gap;   // from the end of "AB" to the start of "CD", in sizes
    // Negative is lower on the page: -0.3 puts "CD" at y = 497.
    double rise;  // baseline of "CD" relative to "AB", in sizes
    double size2; // size of "CD"
    std::vector<std::string> expected;
};

class RunJoining : public ::testing::TestWithParam<JoinCase> {};

TEST_P(RunJoining, JoinsOnlyRunsThatContinueTheLine) {
    const JoinCase& c = GetParam();
    const double size = 10, abWidth = 20;
    std::vector<pdf::TextItem> items = {
        textItem("AB", 100, 500, size, abWidth),
        textItem("CD", 100 + abWidth + c.gap * size, 500 + c.rise * size, c.size2, 20),
    };
    EXPECT_EQ(textsOf(linesOf(items)), c.expected);
}

// The cases stand on either side of each limit, not on it. A space appears somewhere between gaps
// of 1 and 2 units, the line breaks between 2 and 6, and an overlap stops joining between 2 and 4.
// A baseline 2 units lower still joins and one 3 lower does not; beside size 10, size 11.5 joins
// and 12.5 does not.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, RunJoining,
    ::testing::Values(JoinCase{"TightGapNoSpace", 0.1, 0, 10, {"ABCD"}},
                      JoinCase{"WordGapOneSpace", 0.2, 0, 10, {"AB CD"}},
                      JoinCase{"WideGapTwoLines", 0.6, 0, 10, {"AB", "CD"}},
                      JoinCase{"SmallOverlapJoins", -0.2, 0, 10, {"ABCD"}},
                      JoinCase{"LargeOverlapTwoLines", -0.4, 0, 10, {"AB", "CD"}},
                      JoinCase{"SlightlyLowerJoins", 0.1, -0.2, 10, {"ABCD"}},
                      JoinCase{"NextBaselineTwoLines", 0.1, -0.3, 10, {"AB", "CD"}},
                      JoinCase{"SimilarSizeJoins", 0.1, 0, 11.5, {"ABCD"}},
                      JoinCase{"LargerSizeTwoLines", 0.1, 0, 12.5, {"AB", "CD"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunJoining, SpacesAtTheSeamNeverDouble) {
    struct Case {
        const char* left;
        const char* right;
        double gap;
        const char* expected;
    };
    // A space may come from the left text, the right text or a gap of 2 units, and all three
    // together still give one. With no gap the texts' own space survives, while spaces at the
    // outer ends of the line are dropped.
    for (const Case& c : {Case{"AB ", "CD", 0.2, "AB CD"}, Case{"AB", " CD", 0.2, "AB CD"},
                          Case{"AB ", " CD", 0.2, "AB CD"}, Case{"AB ", " CD", 0.0, "AB CD"},
                          Case{" AB", "CD ", 0.1, "ABCD"}}) {
        std::vector<pdf::TextItem> items = {textItem(c.left, 100, 500, 10, 20),
                                            textItem(c.right, 120 + c.gap * 10, 500, 10, 20)};
        EXPECT_EQ(textsOf(linesOf(items)), std::vector<std::string>{c.expected})
            << "'" << c.left << "' + '" << c.right << "'";
    }
}

TEST(MakeRuns, NormalisesWhiteSpaceAndDropsBlankItems) {
    std::vector<TextRun> runs = makeRuns({
        textItem("   ", 0, 0, 10, 5),
        textItem("\xC2\xA0\xE2\x80\x83", 0, 0, 10, 5), // no-break space, em space
        textItem("A\xC2\xA0\t B ", 0, 0, 10, 5),
        textItem("", 0, 0, 10, 5),
    });
    ASSERT_EQ(runs.size(), 1u);
    // The no-break space, tab and space fold into one space. The one at the end stays in the run,
    // where joining can still see that a word ended; only whole lines lose it.
    EXPECT_EQ(runs[0].text, "A B ");
}

TEST(MakeRuns, DerivesSizeAngleAndAdvance) {
    struct Case {
        const char* name;
        pdf::TextItem item;
        double size, angle, w;
    };
    // The size is the length of (c, d), else of (a, b), else the item's last field, else 1. With
    // (a, b) = (0, 8) that gives size 8 and an angle of 90 degrees. A width of 0 is replaced by an
    // estimate from the text: 4 characters * 10 * 0.55 = 22.
    const Case cases[] = {
        {"SizeFromCD", {"AB", {12, 0, 0, 12, 5, 6}, 30, 0}, 12, 0, 30},
        {"SizeFromABWhenCDIsZero", {"AB", {0, 8, 0, 0, 5, 6}, 30, 0}, 8, 90, 30},
        {"SizeFromHeight", {"AB", {0, 0, 0, 0, 5, 6}, 30, 7}, 7, 0, 30},
        {"SizeOneAsLastResort", {"AB", {0, 0, 0, 0, 5, 6}, 30, 0}, 1, 0, 30},
        {"ZeroWidthFromCharacters", {"ABCD", {10, 0, 0, 10, 5, 6}, 0, 0}, 10, 0, 22},
        {"AngleToOneDecimal", textItem("AB", 5, 6, 10, 30, 33.33), 10, 33.3, 30},
        {"DownwardText", textItem("AB", 5, 6, 10, 30, -90), 10, -90, 30},
    };
    for (const Case& c : cases) {
        std::vector<TextRun> runs = makeRuns({c.item});
        ASSERT_EQ(runs.size(), 1u) << c.name;
        EXPECT_NEAR(runs[0].size, c.size, 1e-9) << c.name;
        EXPECT_NEAR(runs[0].angle, c.angle, 1e-9) << c.name;
        EXPECT_NEAR(runs[0].w, c.w, 1e-9) << c.name;
        EXPECT_EQ(runs[0].x, 5);
        EXPECT_EQ(runs[0].y, 6);
    }
}

// One such number in the position, the matrix or the width drops the whole item. NaN compares
// false with everything, so it would upset any sorting by position.
TEST(MakeRuns, DropsItemsWithNonFiniteNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<TextRun> runs = makeRuns({
        {"A", {10, 0, 0, 10, nan, 0}, 5, 10},
        {"B", {10, 0, 0, inf, 0, 0}, 5, 10},
        {"C", {10, 0, 0, 10, 0, 0}, nan, 10},
        {"D", {10, 0, 0, 10, 0, 0}, 5, 10},
    });
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "D");
}

TEST(RunBox, CoversDescentToAscentAlongTheDirection) {
    struct Case {
        double angle;
        Box expected;
    };
    // At size 10 the box reaches 2.2 below the baseline and 8.5 above it. At 90 degrees "above"
    // points left, so x runs from 100 - 8.5 = 91.5 to 102.2; at 180 degrees it points down, and
    // the text runs from x = 100 back to 50.
    for (const Case& c : {Case{0, {100, 97.8, 150, 108.5}}, Case{90, {91.5, 100, 102.2, 150}},
                          Case{180, {50, 91.5, 100, 102.2}}}) {
        Box box = runBox(100, 100, 50, 10, c.angle);
        EXPECT_NEAR(box.x0, c.expected.x0, 1e-9) << c.angle;
        EXPECT_NEAR(box.y0, c.expected.y0, 1e-9) << c.angle;
        EXPECT_NEAR(box.x1, c.expected.x1, 1e-9) << c.angle;
        EXPECT_NEAR(box.y1, c.expected.y1, 1e-9) << c.angle;
    }
}

TEST(BuildLines, JoinedLineKeepsFirstRunAndSpansToLastRun) {
    // Listed right to left; the line still reads left to right.
    std::vector<TextLine> lines =
        linesOf({textItem("CD", 123, 500.5, 10, 20, 0.3), textItem("AB", 100, 500, 10, 20, 0.44)});
    ASSERT_EQ(lines.size(), 1u);
    const TextLine& line = lines[0];
    EXPECT_EQ(line.text, "AB CD");
    EXPECT_EQ(line.page, 0);
    EXPECT_EQ(line.x, 100);
    EXPECT_EQ(line.y, 500);
    EXPECT_NEAR(line.angle, 0.4, 1e-9);
    // From 100 to the end of "CD" at 123 + 20 = 143. This is measured along the group's whole
    // degree, 0; along the line's own 0.4 degrees it would be about 43.003 and miss the tolerance.
    EXPECT_NEAR(line.w, 43, 1e-9);
    Box box = runBox(100, 500, line.w, 10, 0.4);
    EXPECT_NEAR(line.x0, box.x0, 1e-9);
    EXPECT_NEAR(line.y1, box.y1, 1e-9);
    EXPECT_NEAR(line.x1, box.x1, 1e-9);
}

TEST(BuildLines, LinesReadTopToBottomWithinEachAngleGroup) {
    std::vector<TextLine> lines = linesOf({
        textItem("LOWER", 100, 400, 10, 30), textItem("UP", 300, 100, 10, 12, 90),
        textItem("UPPER", 100, 500, 10, 30),
        textItem("NEAR", 102, 401, 10, 30, 0.4), // same whole degree as horizontal text
    });
    // NEAR is 1 unit higher than LOWER yet follows it: baselines this close count as one and are
    // read from left to right, 100 before 102. They stay two lines because NEAR starts 28 units
    // before LOWER ends.
    EXPECT_EQ(textsOf(lines), (std::vector<std::string>{"UPPER", "LOWER", "NEAR", "UP"}));
}

TEST(BuildLines, RotatedTextNeverJoinsHorizontalText) {
    // "CD" starts exactly where "AB" ends, but runs upward.
    std::vector<TextLine> lines =
        linesOf({textItem("AB", 100, 500, 10, 20), textItem("CD", 121, 500, 10, 20, 90),
                 textItem("EF", 121, 523, 10, 20, 90)});
    // "CD" runs up from y = 500 to 520 and "EF" starts at 523, a gap of 0.3 sizes, hence the
    // space.
    EXPECT_EQ(textsOf(lines), (std::vector<std::string>{"AB", "CD EF"}));
    EXPECT_NEAR(lines[1].angle, 90, 1e-9);
}

TEST(BuildLines, NegativeAnglesJoinAlongTheirOwnDirection) {
    // Text running down the page at -90 degrees: u grows as y falls.
    std::vector<TextLine> lines =
        linesOf({textItem("AB", 300, 500, 10, 20, -90), textItem("CD", 300, 478, 10, 20, -90)});
    // "AB" ends at y = 480, so "CD" at 478 leaves a gap of 2 units, enough for a space.
    EXPECT_EQ(textsOf(lines), std::vector<std::string>{"AB CD"});
}

} // namespace
} // namespace tessary
