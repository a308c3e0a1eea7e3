/*
 * Builds the fonts and mark for one document; each font stays an unfilled dictionary that pages
 * can already refer to, until writeSubsets fills it from the glyphs recorded while drawing.
 */
#include "deliverables/pdfkit/brand_fonts.hpp"

namespace tessary::pdfkit {

BrandFontSet::BrandFontSet(QPDF& pdf, const BrandAssets& assets)
    : sans(pdf, assets.sans), sansBold(pdf, assets.sansBold), serif(pdf, assets.serif),
      serifMedium(pdf, assets.serifMedium), mark(embedPng(pdf, assets.mark)) {}

void BrandFontSet::writeSubsets() {
    for (EmbeddedFont* font : {&sans, &sansBold, &serif, &serifMedium})
        font->writeSubset();
}

std::unique_ptr<BrandFontSet> embedBrandFonts(QPDF& pdf, const BrandAssets& assets) {
    return std::make_unique<BrandFontSet>(pdf, assets);
}

} // namespace tessary::pdfkit
