/*
 * Checks how buildBlocks gathers lines of text into blocks, first with hand-placed lines whose
 * outcome can be worked out, then with thousands of random ones. The tests make their lines with
 * line(), pass them to buildBlocks and look at the line indices in each block, the joined text, or
 * the map from line to block. Indices refer to the input order, not to the reading order. The
 * joining rules are written out a second time in referenceBlocks, which the random test holds
 * against the library, so a changed threshold or block order has to be changed in both.
 */
#include <gtest/gtest.h>

#include <random>

#include "page/page_model.hpp"

namespace tessary {
namespace {

// The box comes from runBox with the same position, width, size and angle, so a test states only
// the baseline and still gets a box that agrees with it, also for turned lines.
TextLine line(std::string text, double x, double y, double size, double w, double angle = 0) {
    TextLine l;
    l.text = std::move(text);
    l.x = x;
    l.y = y;
    l.size = size;
    l.w = w;
    l.angle = angle;
    Box box = runBox(x, y, w, size, angle);
    l.x0 = box.x0;
    l.y0 = box.y0;
    l.x1 = box.x1;
    l.y1 = box.y1;
    return l;
}

// Keeps only the line indices, so that a whole grouping compares in one EXPECT_EQ; the order of
// the blocks and of the lines within a block counts too.
std::vector<std::vector<int>> blockLines(const std::vector<TextBlock>& blocks) {
    std::vector<std::vector<int>> out;
    for (const TextBlock& b : blocks)
        out.emplace_back(b.lines.begin(), b.lines.end());
    return out;
}

struct StackCase {
    const char* name;
    double dx, drop, size, w; // the second line relative to a 10-unit line at (100, 500), 100 long
    bool sameBlock;
};

class LineStacking : public ::testing::TestWithParam<StackCase> {};

TEST_P(LineStacking, SecondLineJoinsOnlyWhenItReadsOn) {
    const StackCase& c = GetParam();
    std::vector<TextLine> lines = {line("FIRST", 100, 500, 10, 100),
                                   line("SECOND", 100 + c.dx, 500 - c.drop, c.size, c.w)};
    std::vector<int> blockOfLine;
    std::vector<TextBlock> blocks = buildBlocks(lines, 0, blockOfLine);
    if (c.sameBlock) {
        // Has to stop the test on failure, because blocks[0] is read next and an empty result has
        // no such element.
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].text, "FIRST SECOND");
        EXPECT_EQ(blockOfLine, (std::vector<int>{0, 0}));
    } else {
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blockOfLine, (std::vector<int>{0, 1}));
    }
}

// With both sizes 10, the limits in referenceBlocks ask for a drop above 3 and at most 14.2, and
// for ends or centres within 22. Drop 15 fails, but a second line of size 12 raises the limit to
// 1.42 * 12 = 17.04. In RightEndsAlign the left ends are 50 and the centres 25 apart, so the right
// ends at 200 alone decide; CentresAlign has both ends 25 apart. AlignedButNotOverlapping starts
// at 201, past the first line's end at 200, though the right ends are only 15 apart.
INSTANTIATE_TEST_SUITE_P(
    Rules, LineStacking,
    ::testing::Values(StackCase{"NextLineJoins", 0, 12, 10, 100, true},
                      StackCase{"DropBeyondLeadingStaysApart", 0, 15, 10, 100, false},
                      StackCase{"LargerSecondLineStretchesTheDrop", 0, 15, 12, 100, true},
                      StackCase{"SameBaselineStaysApart", 0, 2, 10, 100, false},
                      StackCase{"MuchLargerSizeStaysApart", 0, 12, 14, 100, false},
                      StackCase{"LeftEndsAlignWithinReach", 20, 12, 10, 100, true},
                      StackCase{"ShiftedBeyondReachStaysApart", 30, 12, 10, 100, false},
                      StackCase{"RightEndsAlign", 50, 12, 10, 50, true},
                      StackCase{"CentresAlign", 25, 12, 10, 50, true},
                      StackCase{"AlignedButNotOverlapping", 101, 12, 10, 14, false}),
    [](const auto& info) { return std::string(info.param.name); });

// NEAR is 6 below HIGH but shifted by 30, beyond the reach of 22, so it opens a block of its own.
// LOW is shifted by 15 from either, 12 below HIGH and 6 below NEAR.
TEST(BuildBlocks, SmallestDropWins) {
    // Both upper lines would take the third; the nearer one gets it.
    std::vector<TextLine> lines = {line("HIGH", 100, 512, 10, 100), line("LOW", 115, 500, 10, 100),
                                   line("NEAR", 130, 506, 10, 100)};
    std::vector<int> blockOfLine;
    std::vector<TextBlock> blocks = buildBlocks(lines, 0, blockOfLine);
    EXPECT_EQ(blockLines(blocks), (std::vector<std::vector<int>>{{0}, {2, 1}}));
    EXPECT_EQ(blocks[1].text, "NEAR LOW");
}

TEST(BuildBlocks, EqualDropsGoToTheEarlierBlock) {
    // LEFT and RIGHT share a baseline; BOTH aligns with LEFT's left end and RIGHT's right end.
    std::vector<TextLine> lines = {line("RIGHT", 160, 510, 10, 100), line("LEFT", 100, 510, 10, 50),
                                   line("BOTH", 100, 500, 10, 160)};
    std::vector<int> blockOfLine;
    std::vector<TextBlock> blocks = buildBlocks(lines, 0, blockOfLine);
    // LEFT opens the first block although it is second in the input, because equal baselines are
    // taken from left to right. BOTH is 10 below either line, and the tie goes to the block opened
    // first.
    EXPECT_EQ(blockLines(blocks), (std::vector<std::vector<int>>{{1, 2}, {0}}));
}

TEST(BuildBlocks, BlockReadsTopToBottomWithUnionBox) {
    std::vector<TextLine> lines = {line("AND THIRD", 100, 476, 10, 80),
                                   line("FIRST LINE", 100, 500, 10, 100),
                                   line("  THEN", 100, 488, 10, 60)};
    std::vector<int> blockOfLine;
    std::vector<TextBlock> blocks = buildBlocks(lines, 3, blockOfLine);
    ASSERT_EQ(blocks.size(), 1u);
    const TextBlock& b = blocks[0];
    EXPECT_EQ(b.lines, (std::vector<int>{1, 2, 0}));
    // The leading spaces of "  THEN" must not add to the space put in at the seam.
    EXPECT_EQ(b.text, "FIRST LINE THEN AND THIRD");
    EXPECT_EQ(b.page, 3);
    EXPECT_DOUBLE_EQ(b.x0, 100);
    EXPECT_DOUBLE_EQ(b.x1, 200);
    // The lowest line, input 0, gives the bottom edge and the highest, input 1, the top.
    EXPECT_DOUBLE_EQ(b.y0, lines[0].y0);
    EXPECT_DOUBLE_EQ(b.y1, lines[1].y1);
}

TEST(BuildBlocks, RotatedLinesStackAmongThemselvesOnly) {
    // Two lines reading upward, the second to the right of the first (below it, for the
    // reader), and a horizontal line that touches them.
    std::vector<TextLine> lines = {line("UP ONE", 300, 100, 10, 100, 90),
                                   line("ACROSS", 300, 212, 10, 100),
                                   line("UP TWO", 312, 100, 10, 100, 90)};
    std::vector<int> blockOfLine;
    std::vector<TextBlock> blocks = buildBlocks(lines, 0, blockOfLine);
    // At 90 degrees the height of a line for its reader is -x: -300 for UP ONE and -312 for UP
    // TWO, a drop of 12. The turned block comes first because its angle appears first in the
    // input.
    EXPECT_EQ(blockLines(blocks), (std::vector<std::vector<int>>{{0, 2}, {1}}));
    EXPECT_EQ(blockOfLine, (std::vector<int>{0, 1, 0}));
}

// Straightforward block building that compares every line with every block of its group;
// the library closes blocks early and must reach the same result.
std::vector<std::vector<int>> referenceBlocks(const std::vector<TextLine>& lines) {
    // A line in the axes of its angle group: u0 to u1 along the reading direction, v across it and
    // growing upward, index its place in the input.
    struct Placed {
        double u0, u1, v, size;
        int index;
    };
    std::vector<std::vector<int>> blocks;
    std::vector<double> groups;
    for (const TextLine& l : lines) {
        // Rounds to the nearest whole degree, so -0.3 and 0.2 both give 0 and share a group.
        // Groups keep the order in which their angles first appear, which fixes the order of the
        // blocks in the result.
        double a = std::floor(l.angle + 0.5);
        if (std::find(groups.begin(), groups.end(), a) == groups.end()) groups.push_back(a);
    }
    for (double a : groups) {
        double r = a * std::numbers::pi / 180;
        std::vector<Placed> placed;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TextLine& l = lines[i];
            if (std::floor(l.angle + 0.5) != a) continue;
            // Turned by the group's whole degree, not the line's own angle, so that all lines of a
            // group are measured on the same axes.
            double u = l.x * std::cos(r) + l.y * std::sin(r);
            placed.push_back(
                {u, u + l.w, -l.x * std::sin(r) + l.y * std::cos(r), l.size, static_cast<int>(i)});
        }
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& p, const Placed& q) {
            return p.v > q.v || (p.v == q.v && p.u0 < q.u0);
        });
        // last[k] is the lowest line so far of blocks[first + k]. The two must grow together;
        // first skips the blocks of earlier angle groups.
        std::vector<Placed> last;
        std::size_t first = blocks.size();
        for (const Placed& n : placed) {
            int best = -1;
            double bestDrop = 0;
            for (std::size_t k = 0; k < last.size(); ++k) {
                const Placed& l = last[k];
                double d = l.v - n.v;
                double reach = 2.2 * n.size;
                // The lower limit keeps neighbours on one baseline apart. The overlap is measured
                // against the shorter line and is negative when the two lie side by side.
                bool ok = d > 0.3 * n.size && d <= 1.42 * std::max(l.size, n.size) &&
                          std::abs(l.size - n.size) <= 0.3 * l.size &&
                          (std::abs(l.u0 - n.u0) <= reach || std::abs(l.u1 - n.u1) <= reach ||
                           std::abs((l.u0 + l.u1) / 2 - (n.u0 + n.u1) / 2) <= reach) &&
                          std::min(l.u1, n.u1) - std::max(l.u0, n.u0) >=
                              0.3 * std::min(l.u1 - l.u0, n.u1 - n.u0);
                // Strictly smaller, so an equal drop stays with the block opened earlier.
                if (ok && (best < 0 || d < bestDrop)) {
                    best = static_cast<int>(k);
                    bestDrop = d;
                }
            }
            if (best >= 0) {
                blocks[first + static_cast<std::size_t>(best)].push_back(n.index);
                last[static_cast<std::size_t>(best)] = n;
            } else {
                blocks.push_back({n.index});
                last.push_back(n);
            }
        }
    }
    return blocks;
}

// A block may be closed only when no later line can join it. The size rule lets the next line be
// at most 1.3 times as large as the last, so the drop can reach 1.42 * 1.3 = 1.846 times the last
// line's size, not just 1.42 times.
TEST(BuildBlocks, ClosingBlocksEarlyChangesNothing) {
    // Dense, irregular notes in sizes that vary enough to test every size rule; and rows of
    // labels on a grid, where a line often has two blocks above it at the same drop.
    struct Layout {
        const char* name;
        bool onGrid;
    };
    for (const Layout& layout : {Layout{"irregular", false}, Layout{"grid", true}}) {
        std::mt19937 random(20240611);
        std::uniform_real_distribution<double> x(0, 600), step(2, 30), size(4, 16), width(10, 200);
        std::uniform_int_distribution<int> angle(0, 9), cell(0, 15), cells(1, 5), gridSize(0, 2);
        for (int round = 0; round < 20; ++round) {
            std::vector<TextLine> lines;
            double y = 2000;
            for (int i = 0; i < 400; ++i) {
                if (!layout.onGrid) y -= step(random) / 4;
                int a = angle(random);
                std::string text = "L" + std::to_string(i);
                if (layout.onGrid) {
                    // The whole-number division i / 8 puts eight lines in a row, with rows 12
                    // apart. One row down is within 1.42 * 10 = 14.2, two rows make 24 and exceed
                    // 1.42 * 12 = 17.04, so a horizontal line can join only the row directly
                    // above.
                    lines.push_back(line(text, 40.0 * cell(random), 2000 - 12.0 * (i / 8),
                                         gridSize(random) == 0 ? 12 : 10, 40.0 * cells(random),
                                         a == 0 ? 90 : 0));
                } else {
                    // About one line in ten is turned to 90 degrees; -0.3 and 0.2 round to the
                    // same group and must still stack with each other.
                    lines.push_back(line(text, x(random), y, size(random), width(random),
                                         a == 0   ? 90
                                         : a == 1 ? -0.3
                                                  : 0.2));
                }
            }
            std::vector<int> blockOfLine;
            EXPECT_EQ(blockLines(buildBlocks(lines, 0, blockOfLine)), referenceBlocks(lines))
                << layout.name << ", round " << round;
        }
    }
}

} // namespace
} // namespace tessary
