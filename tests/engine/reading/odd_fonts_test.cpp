// Text items from fonts whose stated widths differ from the outlines the reader draws with,
// and from ToUnicode maps that yield codes no UTF-8 text can hold.
#include <gtest/gtest.h>

#include "odd_font_pdf.hpp"
#include "page/page_model.hpp"
#include "pdf/document.hpp"

using namespace tessary;

namespace {

PageModel readFirstPage(const std::string& pdf) {
    auto doc =
        pdf::Document::open(std::make_shared<std::vector<unsigned char>>(pdf.begin(), pdf.end()));
    auto page = doc->page(0);
    return readPage(*page, 0);
}

} // namespace

TEST(OddFonts, TextItemsTakeTheirAdvanceFromTheStatedWidths) {
    const double size = 20;
    struct Case {
        planset::OddFont font;
        const char* shown;
        double width;
    };
    const Case cases[] = {
        // Every width 0: one item, measured as 0.55 × size per character.
        {planset::OddFont::ZeroWidths, "ZERO", 4 * 0.55 * size},
        // Outlines narrower than the stated widths: no gap reads as a space.
        {planset::OddFont::Widths500, "IIII", 4 * 0.5 * size},
        // Outlines wider than the stated widths: no overlap breaks the item.
        {planset::OddFont::Widths500, "WWWW", 4 * 0.5 * size},
    };
    for (const Case& c : cases) {
        PageModel page = readFirstPage(planset::oddFontPdf(c.font, {{100, 700, size, c.shown}}));
        ASSERT_EQ(page.lines.size(), 1u) << c.shown;
        EXPECT_EQ(page.lines[0].text, c.shown);
        EXPECT_NEAR(page.lines[0].w, c.width, 0.01) << c.shown;
    }
}

TEST(OddFonts, CodesThatAreNotUnicodeScalarValuesBecomeReplacementCharacters) {
    PageModel page = readFirstPage(
        planset::oddFontPdf(planset::OddFont::LoneSurrogate, {{100, 700, 20, "A~B"}}));
    ASSERT_EQ(page.lines.size(), 1u);
    EXPECT_EQ(page.lines[0].text, "A\xEF\xBF\xBD"
                                  "B");
}
