// The brand fonts and mark embedded into one PDF document, all five at once.
#pragma once

#include <qpdf/QPDF.hh>

#include <memory>

#include "deliverables/brand_assets.hpp"
#include "deliverables/pdfkit/embedded_font.hpp"
#include "deliverables/pdfkit/embedded_image.hpp"

namespace tessary::pdfkit {

struct BrandFontSet {
    BrandFontSet(QPDF& pdf, const BrandAssets& assets);

    EmbeddedFont sans;
    EmbeddedFont sansBold;
    EmbeddedFont serif;
    EmbeddedFont serifMedium;
    EmbeddedImage mark;

    // Writes each font as the subset of the glyphs drawn; call once, after all drawing.
    void writeSubsets();
};

std::unique_ptr<BrandFontSet> embedBrandFonts(QPDF& pdf, const BrandAssets& assets);

} // namespace tessary::pdfkit
