/*
 * Checks findNearbyValue(), which looks for a label's value to the right of it or on the line
 * below. A table of small pages sets candidates just inside or outside the limits. The last test
 * fills a page with 2000 random lines and compares the look-up, which goes through the index from
 * linesByY(), with scanEveryLine(), a plain loop that spells out the rules. A change to the rules
 * therefore has to be made in both places.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <fmt/format.h>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "conflict_pages.hpp"
#include "conflicts/facts.hpp"

namespace tessary {
namespace {

using testing::PageBuilder;

struct Candidate {
    const char* text;
    double dx; // from the label's origin x, in label sizes
    double dy; // from the label's origin y, in label sizes (negative is below)
    double angle = 0;
};

struct NearbyCase {
    const char* name;
    std::vector<Candidate> candidates;
    const char* expected; // display of the value found, nullptr for none
    double labelAngle = 0;
};

// The label "NORMAL WATER LEVEL" is 99 units long at size 10 (9.9 sizes).
TEST(FindNearbyValue, RightOfTheLabelBeatsBelowIt) {
    // The label spans x 100 to 199, so dx 29.9 puts a value at 399, a gap of 20 sizes, and dx 9.5
    // puts it at 195, 4 units inside the label. "23.50 SEE NOTE 4 C5" has 19 characters, exactly
    // the 5 of the value plus the 14 allowed; the longer note has 26.
    const NearbyCase cases[] = {
        {"far right beats below", {{"24.00", 0, -1.5}, {"23.50", 29.9, 0}}, "23.50"},
        {"below, left-aligned", {{"24.00", 0, -1.5}}, "24.00"},
        {"below, left edge 2.9 sizes off", {{"24.00", 2.9, -2.4}}, "24.00"},
        {"below, left edge 3.1 sizes off", {{"24.00", 3.1, -1.5}}, nullptr},
        {"below, too far down", {{"24.00", 0, -2.5}}, nullptr},
        {"below, too close to be the next line", {{"24.00", 0, -0.49}}, nullptr},
        {"right, baseline a little off", {{"23.50", 11, 0.45}}, "23.50"},
        {"right, beyond 32 sizes", {{"23.50", 9.9 + 32, 0}}, nullptr},
        {"right, overlapping the label", {{"23.50", 9.5, 0}}, nullptr},
        {"nearer of two on the right", {{"23.50", 20, 0}, {"24.00", 12, 0}}, "24.00"},
        {"a label is no value", {{"TOB: 26.00", 11, 0}}, nullptr},
        {"too much text around the value", {{"23.50 SEE NOTE 4 SHEET C-5", 11, 0}}, nullptr},
        {"just enough text around the value", {{"23.50 SEE NOTE 4 C5", 11, 0}}, "23.50"},
        {"vertical value", {{"23.50", 11, 0, 90}}, nullptr},
        {"vertical label", {{"23.50", 0, 10}}, nullptr, 90},
        {"no value of the kind", {{"SEE PLAN", 11, 0}}, nullptr},
    };
    for (const NearbyCase& c : cases) {
        SCOPED_TRACE(c.name);
        PageBuilder b;
        int label = b.line("NORMAL WATER LEVEL", 100, 500, 10, c.labelAngle);
        for (const Candidate& cand : c.candidates)
            b.line(cand.text, 100 + 10 * cand.dx, 500 + 10 * cand.dy, 10, cand.angle);
        PageModel page = b.build();
        auto found = findNearbyValue(page, linesByY(page), label, AttributeKind::Elevation);
        if (!c.expected) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->value.display, c.expected);
        // Every expected display in the table has five characters, so this prefix shows that the
        // index points at the value's own line.
        EXPECT_EQ(page.lines[static_cast<std::size_t>(found->line)].text.substr(0, 5), c.expected);
    }
}

TEST(FindNearbyValue, TextValuesMayBeLong) {
    PageBuilder b;
    int label = b.line("ZONING", 100, 500);
    // 35 characters would be far too many around an elevation, but a text value displays the whole
    // line, so no surplus is left.
    b.line("PD-MU PLANNED DEVELOPMENT MIXED USE", 100, 485);
    PageModel page = b.build();
    auto found = findNearbyValue(page, linesByY(page), label, AttributeKind::Text);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->value.display, "PD-MU PLANNED DEVELOPMENT MIXED USE");
}

// Every line of the page compared with the label, as the look-up is defined.
std::optional<int> scanEveryLine(const PageModel& page, int labelIndex) {
    const TextLine& t = page.lines[static_cast<std::size_t>(labelIndex)];
    if (roundHalfUp(t.angle) != 0) return std::nullopt;
    std::optional<int> best;
    double bestScore = 0;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const TextLine& c = page.lines[i];
        if (static_cast<int>(i) == labelIndex || roundHalfUp(c.angle) != 0) continue;
        // Right of the label the score is the gap, below it 1000 plus the drop. At size 10 a gap
        // stays under 320, so a value on the right wins however near the one below is.
        double gap = c.x0 - t.x1, drop = t.y - c.y, score;
        if (std::fabs(c.y - t.y) <= 0.45 * t.size && gap > -2 && gap < 32 * t.size)
            score = gap;
        else if (drop >= 0.5 * t.size && drop <= 2.4 * t.size &&
                 std::fabs(c.x0 - t.x0) <= 3 * t.size)
            score = 1000 + drop;
        else
            continue;
        std::string text = trim(c.text);
        auto split = splitLabel(text);
        // A line that is itself a label belongs to another reading: TOB: 26.00 holds a number but
        // must not become the value.
        if (findAttributeInLabel(split ? split->label : text)) continue;
        auto value = parseValue(AttributeKind::Elevation, text);
        if (!value || codePointLength(text) > codePointLength(value->display) + 14) continue;
        // Strictly less, so of two equal scores the lower line index wins; the indexed look-up has
        // to settle ties the same way.
        if (!best || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

TEST(FindNearbyValue, IndexedLookUpAgreesWithScanningEveryLine) {
    // The fixed seed repeats the page from run to run, but the distributions may give other
    // numbers in another standard library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> column(0, 60), row(0, 200), sizeStep(0, 3), kind(0, 9);
    PageBuilder b;
    for (int i = 0; i < 2000; ++i) {
        double size = 8 + 2 * sizeStep(random);
        // Positions on a grid of 0.05 sizes hit the edges of every band exactly.
        double x = 100 + column(random) * 0.5 * size;
        double y = 1000 - row(random) * 0.05 * size;
        // Of ten kinds, three are labels, four are elevations from 23 to 26 and a fraction, one is
        // a labelled value to skip, and two are plain words, one of them vertical.
        int k = kind(random);
        b.line(k < 3   ? "NWL"
               : k < 7 ? fmt::format("{}.{}", 20 + k, row(random) % 100)
               : k < 8 ? "TOB: 26.5"
                       : "GRADE BREAK",
               x, y, size, k == 9 ? 90 : 0);
    }
    PageModel page = b.build();
    YIndex byY = linesByY(page);
    int found = 0;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        if (page.lines[i].text != "NWL") continue;
        auto indexed = findNearbyValue(page, byY, static_cast<int>(i), AttributeKind::Elevation);
        auto scanned = scanEveryLine(page, static_cast<int>(i));
        ASSERT_EQ(indexed.has_value(), scanned.has_value()) << "label line " << i;
        if (indexed) {
            EXPECT_EQ(indexed->line, *scanned) << "label line " << i;
            ++found;
        }
    }
    // Guards against a page on which both look-ups agree merely because they find nothing.
    EXPECT_GT(found, 50);
}

} // namespace
} // namespace tessary
