// A font's character map and advance widths, read with FreeType from TrueType or WOFF bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessary::pdfkit {

class FontMetrics {
public:
    // Throws KitError with one plain sentence when the bytes are not a usable font.
    explicit FontMetrics(std::string_view fontBytes);
    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    // Glyph id of a character; 0 when the font has none.
    unsigned glyphOf(char32_t c) const;
    // Advance width of a glyph in thousandths of the font size.
    double advanceOf(unsigned glyph) const;
    // Advance width of a character at `size`; the missing-glyph advance when the font lacks it.
    double charWidth(char32_t c, double size) const;
    // Width of UTF-8 text at `size` (characters measured one by one, no kerning).
    double width(std::string_view text, double size) const;

    const std::string& sfnt() const { return sfnt_; }
    std::string postScriptName() const;
    unsigned glyphCount() const;
    int unitsPerEm() const;
    // Font-wide figures in thousandths of the font size, for the font descriptor.
    struct Outline {
        double ascent, descent, capHeight, xMin, yMin, xMax, yMax;
        bool italic;
    };
    Outline outline() const;

private:
    struct Face;
    std::string sfnt_;
    std::unique_ptr<Face> face_;
    mutable std::unordered_map<char32_t, unsigned> glyphs_;
    mutable std::vector<double> advances_; // negative until measured
};

} // namespace tessary::pdfkit
