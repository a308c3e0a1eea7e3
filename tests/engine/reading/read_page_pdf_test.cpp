// Page models read from real PDFs through the MuPDF adapter.
#include <gtest/gtest.h>

#include <cmath>

#include "pdf/document.hpp"
#include "pdf_builder.hpp"
#include "sheets/sheet_index.hpp"

using namespace tessary;

namespace {

PageModel readOnly(const planset::PdfBuilder& b) {
    auto doc = pdf::Document::open(std::make_shared<std::vector<unsigned char>>(b.build()));
    auto page = doc->page(0);
    return readPage(*page, 0);
}

std::string note(std::size_t chars) {
    std::string s;
    while (s.size() < chars) s += "ALL WORK SHALL CONFORM TO THE CITY STANDARDS. ";
    return s;
}

} // namespace

TEST(ReadPagePdf, RotatedSheetMeasuresFromTheDisplayedTopLeft) {
    planset::PdfBuilder b;
    auto& p = b.addPage({600, 400, 90, 0, 0});
    p.text(5, 5, 10, "NEAR ORIGIN");
    PageModel page = readOnly(b);
    ASSERT_EQ(page.lines.size(), 1u);
    const TextLine& l = page.lines[0];
    Location loc = makeLocation(page, nullptr, l.x0, l.y0, l.x0, l.y0, l.text);
    // The unrotated lower-left corner is the displayed top-left corner.
    EXPECT_LE(loc.inX, 0.1);
    EXPECT_LE(loc.inY, 0.1);
    EXPECT_EQ(loc.sheet, "Page 1");
    Sheet s = readTitleBlock(page);
    EXPECT_DOUBLE_EQ(s.widthIn, std::round(400 / 72.0 * 10) / 10) << "displayed width is the box height";
    EXPECT_DOUBLE_EQ(s.heightIn, std::round(600 / 72.0 * 10) / 10);
}

TEST(ReadPagePdf, RunsOnOneBaselineJoinByTheirGap) {
    planset::PdfBuilder b;
    auto& p = b.addPage();
    const double size = 10;
    double x = 100;
    auto after = [&](const char* s, double gapInSizes) {
        double start = x;
        x += planset::textWidth(planset::Font::Helvetica, s, size) + gapInSizes * size;
        return start;
    };
    p.text(after("CB", 0.1), 500, size, "CB");
    p.text(after("-12", 0.2), 500, size, "-12");
    p.text(after("INLET", 0.6), 500, size, "INLET");
    p.text(x, 500, size, "TYPE C");
    PageModel page = readOnly(b);
    ASSERT_EQ(page.lines.size(), 2u);
    EXPECT_EQ(page.lines[0].text, "CB-12 INLET");
    EXPECT_EQ(page.lines[1].text, "TYPE C");
}

TEST(ReadPagePdf, ScanJudgementFromImagesAndText) {
    struct Case {
        const char* name;
        int lines;
        std::size_t noteChars;
        const char* kind;
    };
    const Case cases[] = {
        {"scan with stamped words", 3, 0, "raster"},
        {"scan with a long typed note", 3, 420, "mixed"},
        {"dense sheet over an image", 60, 0, "vector"},
    };
    for (const Case& c : cases) {
        planset::PdfBuilder b;
        auto& p = b.addPage();
        p.image(0, 0, 2448, 1584, 32, 32);
        for (int i = 0; i < c.lines; ++i) p.text(100, 100 + 20 * i, 10, "STAMP " + std::to_string(i));
        if (c.noteChars) p.text(100, 1400, 8, note(c.noteChars));
        PageModel page = readOnly(b);
        EXPECT_EQ(page.kind, c.kind) << c.name;
        EXPECT_EQ(page.imageCoverage > 0.99, c.lines < 60) << c.name;
    }
}
