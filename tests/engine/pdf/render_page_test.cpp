// Page rasters from the MuPDF adapter: regions at a scale, on white, whatever the page holds.
#include "pdf/render_page.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "pdf_builder.hpp"

using namespace tessary;

namespace {

std::shared_ptr<const std::vector<unsigned char>> bytesOf(const planset::PdfBuilder& b) {
    return std::make_shared<std::vector<unsigned char>>(b.build());
}

// Blue, green and red of the pixel at (x, y).
std::array<int, 3> pixel(const pdf::PageRaster& r, int x, int y) {
    const unsigned char* p = &r.bgra[(static_cast<std::size_t>(y) * r.width + x) * 4];
    EXPECT_EQ(p[3], 255) << "pixel " << x << ", " << y << " is not opaque";
    return {p[0], p[1], p[2]};
}

const std::array<int, 3> kWhite{255, 255, 255};
const std::array<int, 3> kRed{0, 0, 255};

} // namespace

TEST(RenderPage, RegionsAtAScaleOnWhite) {
    // A 200 × 100 point page with a red square 20 points from its left and top edges.
    planset::PdfBuilder b;
    auto& page = b.addPage({200, 100});
    page.fillColor({1, 0, 0});
    page.rect(20, 60, 20, 20, true, false);
    // The same drawing on a page turned a quarter: displayed 100 wide and 200 high.
    auto& turned = b.addPage({200, 100, 90});
    turned.fillColor({1, 0, 0});
    turned.rect(20, 60, 20, 20, true, false);
    auto renderer = pdf::PageRenderer::open(bytesOf(b));
    ASSERT_EQ(renderer->pageCount(), 2);

    EXPECT_DOUBLE_EQ(renderer->pageSize(0).width, 200);
    EXPECT_DOUBLE_EQ(renderer->pageSize(0).height, 100);
    EXPECT_DOUBLE_EQ(renderer->pageSize(1).width, 100);
    EXPECT_DOUBLE_EQ(renderer->pageSize(1).height, 200);

    const auto whole = renderer->render(0, {0, 0, 200, 100}, 2, 400, 200);
    ASSERT_EQ(whole.bgra.size(), 400u * 200 * 4);
    EXPECT_EQ(pixel(whole, 60, 60), kRed);     // (30, 30) points
    EXPECT_EQ(pixel(whole, 10, 10), kWhite);
    EXPECT_EQ(pixel(whole, 300, 150), kWhite);

    // A region reaching past the page's left and top edges is white there.
    const auto shifted = renderer->render(0, {-20, -20, 60, 60}, 1, 60, 60);
    EXPECT_EQ(pixel(shifted, 10, 10), kWhite);
    EXPECT_EQ(pixel(shifted, 50, 50), kRed);   // (30, 30) points

    // Turned 90° clockwise for display, the square lies 20 points from the right edge.
    const auto rotated = renderer->render(1, {0, 0, 100, 200}, 1, 100, 200);
    EXPECT_EQ(pixel(rotated, 70, 30), kRed);
    EXPECT_EQ(pixel(rotated, 30, 30), kWhite);
}

TEST(RenderPage, BadPagesGiveWhiteOrOnePlainError) {
    planset::PdfBuilder b;
    b.addPage({0, 0});
    b.addPage({200, 100}).raw("q 1 0 0 1 0 0 cm /NoSuchImage Do BI /W 99999 /H 0 ID garbage");
    auto renderer = pdf::PageRenderer::open(bytesOf(b));

    // MuPDF reads an empty media box as US Letter; either way the page draws as white.
    const auto size = renderer->pageSize(0);
    EXPECT_TRUE(size.width == 0 || size.width == 612) << size.width;
    const auto empty = renderer->render(0, {0, 0, size.width, size.height}, 0.1,
                                        std::max(1, int(size.width * 0.1)),
                                        std::max(1, int(size.height * 0.1)));
    EXPECT_EQ(pixel(empty, 0, 0), kWhite);

    const auto damaged = renderer->render(1, {0, 0, 200, 100}, 1, 200, 100);
    EXPECT_EQ(pixel(damaged, 100, 50), kWhite);

    EXPECT_THROW(renderer->render(2, {0, 0, 10, 10}, 1, 10, 10), pdf::PdfError);
    try {
        renderer->render(1, {0, 0, 200, 100}, 1000, 200000, 100000);
        FAIL() << "a 20-gigapixel raster was accepted";
    } catch (const pdf::PdfError& e) {
        EXPECT_STREQ(e.what(), "Page 2 is too large to draw.");
    }
    EXPECT_THROW(pdf::PageRenderer::open(std::make_shared<std::vector<unsigned char>>(10, 'x')),
                 pdf::PdfError);
}
