// A TrueType or WOFF font embedded in one PDF document as a Type 0 font with Identity-H
// encoding: glyph ids are the character codes, widths and a ToUnicode map keep the text
// measurable, searchable and copyable. The font file is written as a subset of the glyphs
// that the document's text used, once all text is drawn.
#pragma once

#include <qpdf/QPDF.hh>

#include <map>
#include <string>
#include <string_view>

#include "deliverables/pdfkit/font_metrics.hpp"

namespace tessary::pdfkit {

class EmbeddedFont : public FontMetrics {
public:
    // Registers the font's dictionary with the document; its contents are filled by writeSubset.
    EmbeddedFont(QPDF& pdf, std::string_view fontBytes);

    // The operand of a text-showing operator for UTF-8 text (a hex string of glyph ids);
    // records the glyphs for the subset. Characters the font lacks show its missing glyph.
    std::string encode(std::string_view text);

    QPDFObjectHandle fontObject() const { return type0_; }

    // Writes the subset font file, the widths and the ToUnicode map. Call once, after drawing.
    void writeSubset();

    // Glyph ids used so far, each with the first character drawn with it.
    const std::map<unsigned, char32_t>& usedGlyphs() const { return used_; }

private:
    QPDF& pdf_;
    QPDFObjectHandle type0_;
    std::map<unsigned, char32_t> used_;
};

} // namespace tessary::pdfkit
