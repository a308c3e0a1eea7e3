// Drawings read off real PDFs as a PDF reader draws them: pieces of a contour whose line width
// a restore brings back, a form drawn under its matrix, and a line that goes on after a close.
#include <gtest/gtest.h>

#include "pdf/document.hpp"
#include "pdf_builder.hpp"
#include "drawing/drawn_polyline.hpp"

using namespace tessary;

namespace {

// The joined polylines of a one-page PDF whose page content is `ops`.
std::vector<DrawnPolyline> drawn(const std::string& ops, const std::string& formOps = {},
                                 const std::array<double, 6>& formMatrix = {1, 0, 0, 1, 0, 0}) {
    planset::PdfBuilder builder;
    builder.setCompress(false);
    planset::PageBuilder& page = builder.addPage();
    page.raw(ops);
    if (!formOps.empty()) page.form(formOps, formMatrix);
    auto doc = pdf::Document::open(std::make_shared<std::vector<unsigned char>>(builder.build()));
    PolylineReader reader;
    doc->page(0)->operators([&](const pdf::Operation& op) { reader.add(op); });
    return joinPolylines(reader.finish());
}

} // namespace

TEST(DrawingsAsDrawn, ContourPiecesBetweenWrappedStrokesJoinAtTheirOwnWidth) {
    // A contour drawn in three pieces with the page's width, each label leader between them
    // wrapped in q … w … Q at a width of its own.
    const auto lines = drawn(
        "0.5 w\n"
        "0 0 m 100 0 l S\n"
        "q 2 w 100 0 m 100 40 l S Q\n"
        "100 0 m 200 10 l S\n"
        "q 2 w 200 10 m 200 50 l S Q\n"
        "200 10 m 300 0 l S\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].pts, (std::vector<double>{0, 0, 100, 0, 200, 10, 300, 0}));
    EXPECT_DOUBLE_EQ(lines[0].width, 0.5);
    EXPECT_DOUBLE_EQ(lines[1].width, 2);
    EXPECT_DOUBLE_EQ(lines[2].width, 2);
}

TEST(DrawingsAsDrawn, AFormIsDrawnUnderItsMatrix) {
    const auto lines = drawn("", "0 0 m 10 0 l 10 10 l S\n", {2, 0, 0, 2, 100, 50});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pts, (std::vector<double>{100, 50, 120, 50, 120, 70}));
}

TEST(DrawingsAsDrawn, ALineAfterACloseStartsFromTheClosedSubpathsFirstPoint) {
    // The two subpaths meet at (10, 10), so they join into one line.
    const auto lines = drawn("10 10 m 50 10 l 50 50 l h 10 90 l 90 90 l S\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pts, (std::vector<double>{90, 90, 10, 90, 10, 10, 50, 10, 50, 50}));
}
