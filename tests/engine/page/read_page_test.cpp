/*
 * Checks how a page's text and drawing operators become numbered lines and blocks and a verdict of
 * raster, mixed or vector. A fake page hands over a fixed box, text items and operators, and can
 * break off the operator walk. The image share of the sheet is tested alone first, then as part of
 * reading a page, where it is measured only when there are fewer than 60 lines. The verdict rests
 * on that share together with the amount of text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "page/page_model.hpp"
#include "text_items.hpp"

namespace tessary {
namespace {

using pdf::Op;
using pdf::Operation;
using testing::textItem;

constexpr double kWidth = 2592, kHeight = 1728; // a 36 x 24 in sheet

// A page as a reader reports it; the operator walk can be made to fail part-way.
class FakePage : public pdf::PageReader {
public:
    // Two opposite corners and a rotation, not an origin and a size.
    pdf::PageGeometry box{0, 0, kWidth, kHeight, 0};
    std::vector<pdf::TextItem> items;
    std::vector<Operation> ops;
    // The default is the largest index there is, so no operator reaches it and the walk completes.
    // A value of 3 delivers operators 0 to 2 and throws in place of the fourth.
    std::size_t failAfter = static_cast<std::size_t>(-1);
    int walks = 0;

    pdf::PageGeometry geometry() override { return box; }
    std::vector<pdf::TextItem> textContent() override { return items; }
    void operators(const std::function<void(const Operation&)>& visit) override {
        // Counted before anything can throw, so a walk that breaks off counts too.
        ++walks;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            if (i == failAfter) throw std::runtime_error("damaged content stream");
            visit(ops[i]);
        }
    }
};

// An image painted over `share` of the sheet's width and its full height.
std::vector<Operation> imageOver(double share) {
    // An image fills the unit square, so the matrix alone gives its size: a share of 0.5 paints
    // 1296 by 1728. A share of 0 still paints an image, but one without area.
    return {{Op::Save, {}},
            {Op::Transform, {kWidth * share, 0, 0, kHeight, 0, 0}},
            {Op::PaintImageXObject, {}},
            {Op::Restore, {}}};
}

// `count` lines of `chars` characters each, stacked down the left of the sheet.
std::vector<pdf::TextItem> textLines(int count, int chars) {
    std::vector<pdf::TextItem> items;
    // The step of 20 at text size 10 keeps the items apart as separate lines, and the sixtieth, at
    // y = 420, is still on the sheet.
    for (int i = 0; i < count; ++i)
        items.push_back(textItem(std::string(static_cast<std::size_t>(chars), 'X'), 72,
                                 1600 - 20.0 * i, 10, chars * 6.0));
    return items;
}

// The painted area is the matrix's determinant over the page area. In MatricesConcatenate the
// scales multiply to 100 by 100, which is 0.5 of 200 by 100; the rotated image gives 50 * 100 =
// 5000, or 0.25.
TEST(ImageCoverage, FollowsTheMatrixStack) {
    const double w = 200, h = 100;
    struct Case {
        const char* name;
        std::vector<Operation> ops;
        double coverage;
    };
    const Case cases[] = {
        {"FullPageImage", {{Op::Transform, {w, 0, 0, h, 0, 0}}, {Op::PaintImageXObject, {}}}, 1},
        {"MatricesConcatenate",
         {{Op::Transform, {2, 0, 0, 2, 5, 5}},
          {Op::Transform, {w / 4, 0, 0, h / 2, 0, 0}},
          {Op::PaintInlineImage, {}}},
         0.5},
        {"RotatedImageKeepsItsArea",
         {{Op::Transform, {0, h / 2, -w / 2, 0, w, 0}}, {Op::PaintImageMask, {}}},
         0.25},
        {"RestoreReturnsToTheSavedMatrix",
         {{Op::Transform, {w / 2, 0, 0, h, 0, 0}},
          {Op::Save, {}},
          {Op::Transform, {0.1, 0, 0, 0.1, 0, 0}},
          {Op::Restore, {}},
          {Op::PaintImageXObject, {}}},
         0.5},
        {"RestoreWithNothingSavedIsIdentity",
         {{Op::Transform, {w, 0, 0, h, 0, 0}}, {Op::Restore, {}}, {Op::PaintImageXObject, {}}},
         1 / (w * h)},
        {"ImagesAddUpToAtMostTheWholePage",
         {{Op::Transform, {w, 0, 0, h, 0, 0}},
          {Op::PaintImageXObject, {}},
          {Op::PaintImageXObject, {}}},
         1},
        {"PathsAreNotImages",
         {{Op::Transform, {w, 0, 0, h, 0, 0}}, {Op::Rectangle, {0, 0, 1, 1}}, {Op::Fill, {}}},
         0},
        {"ShortMatrixIsIgnored",
         {{Op::Transform, {w, 0, 0, h, 0, 0}},
          {Op::Transform, {0, 0, 0}},
          {Op::PaintImageXObject, {}}},
         1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(imageCoverage(c.ops, w, h), c.coverage, 1e-12) << c.name;
    EXPECT_EQ(imageCoverage(cases[0].ops, 0, h), 0) << "empty view box";
}

// An image share above one half makes a scan, so 0.5 itself is still vector. Characters are then
// summed over the lines: 21 * 19 = 399 stays raster, while 10 * 40 = 400 becomes mixed. Sixty
// lines make the page vector even under a full image.
TEST(ReadPage, JudgesScansByImageCoverageAndText) {
    struct Case {
        const char* name;
        double imageShare;
        int lines, chars;
        const char* kind;
    };
    const Case cases[] = {
        {"StampedScan", 1.0, 3, 10, "raster"},
        {"ScanJustUnderFourHundredCharacters", 1.0, 21, 19, "raster"},
        {"ScanWithTypedNote", 1.0, 10, 40, "mixed"},
        {"HalfCoveredIsVector", 0.5, 3, 10, "vector"},
        {"MostlyCovered", 0.51, 3, 10, "raster"},
        {"NoImages", 0.0, 3, 10, "vector"},
        {"DenseSheetOverAScan", 1.0, 60, 5, "vector"},
    };
    for (const Case& c : cases) {
        FakePage page;
        page.items = textLines(c.lines, c.chars);
        page.ops = imageOver(c.imageShare);
        PageModel model = readPage(page, 0);
        EXPECT_EQ(model.kind, c.kind) << c.name;
        // The limits tested here depend on each text item turning into exactly one line.
        ASSERT_EQ(model.lines.size(), static_cast<std::size_t>(c.lines)) << c.name;
    }
}

TEST(ReadPage, OperatorWalkOnlyForSparsePages) {
    for (int lines : {59, 60}) {
        FakePage page;
        page.items = textLines(lines, 5);
        page.ops = imageOver(1);
        PageModel model = readPage(page, 0);
        EXPECT_EQ(page.walks, lines < 60 ? 1 : 0) << lines;
        // A coverage of 0 can also mean that it was never measured: the 60-line page is fully
        // covered by an image as well.
        EXPECT_EQ(model.imageCoverage, lines < 60 ? 1.0 : 0.0) << lines;
    }
}

// The image is operator 2, so failing at 2 loses it, while failing at 3, on the restore, keeps its
// full coverage. The error must not escape from reading the page.
TEST(ReadPage, BrokenOperatorListKeepsWhatWasCounted) {
    struct Case {
        std::size_t failAfter;
        double coverage;
        const char* kind;
    };
    for (const Case& c : {Case{0, 0, "vector"}, Case{2, 0, "vector"}, Case{3, 1, "raster"}}) {
        FakePage page;
        page.items = textLines(2, 10);
        page.ops = imageOver(1);
        // Operator 4 lies behind each failure point, so it is never delivered.
        page.ops.push_back({Op::PaintImageXObject, {}});
        page.failAfter = c.failAfter;
        PageModel model = readPage(page, 0);
        EXPECT_EQ(model.imageCoverage, c.coverage) << c.failAfter;
        EXPECT_EQ(model.kind, c.kind) << c.failAfter;
    }
}

TEST(ReadPage, TakesGeometryAndNumbersEverythingByPage) {
    FakePage page;
    // Gives 622 - 10 = 612 by 812 - 20 = 792; the rotation is passed on without swapping the
    // sides.
    page.box = {10, 20, 622, 812, 90};
    // GENERAL ends at x = 160 and NOTES starts at 166, a gap that becomes one space. The blank
    // item yields no line, and the N turned by 90 degrees gets a line and a block of its own.
    page.items = {textItem("GENERAL", 100, 700, 12, 60), textItem("NOTES", 166, 700, 12, 40),
                  textItem("  ", 300, 700, 12, 10), textItem("SEE SHEET C-3", 100, 686, 12, 90),
                  textItem("N", 500, 100, 20, 14, 90)};
    PageModel model = readPage(page, 7);
    EXPECT_EQ(model.page, 7);
    EXPECT_EQ(model.width, 612);
    EXPECT_EQ(model.height, 792);
    EXPECT_EQ(model.ox, 10);
    EXPECT_EQ(model.oy, 20);
    EXPECT_EQ(model.rotate, 90);
    ASSERT_EQ(model.lines.size(), 3u);
    EXPECT_EQ(model.lines[0].text, "GENERAL NOTES");
    EXPECT_EQ(model.lines[1].text, "SEE SHEET C-3");
    EXPECT_EQ(model.lines[2].text, "N");
    ASSERT_EQ(model.blocks.size(), 2u);
    EXPECT_EQ(model.blocks[0].text, "GENERAL NOTES SEE SHEET C-3");
    EXPECT_EQ(model.blockOfLine, (std::vector<int>{0, 0, 1}));
    for (const TextLine& line : model.lines)
        EXPECT_EQ(line.page, 7);
    for (const TextBlock& block : model.blocks)
        EXPECT_EQ(block.page, 7);
}

} // namespace
} // namespace tessary
