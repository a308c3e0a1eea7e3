/*
 * Loads a font into FreeType and answers measurements in thousandths of the font size, the unit
 * PDF widths use. Text is decoded to characters, each character is mapped to a glyph, and the
 * glyph's advance is looked up. Both lookups fill mutable caches from const methods, so threads
 * sharing one object need a lock even for measuring.
 */
#include "deliverables/pdfkit/font_metrics.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include "deliverables/pdfkit/kit_error.hpp"
#include "deliverables/pdfkit/utf8.hpp"
#include "deliverables/pdfkit/woff_to_sfnt.hpp"

namespace tessary::pdfkit {

struct FontMetrics::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face belongs to the library and goes first. The null checks cover a constructor that
    // threw before both were made.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontMetrics::FontMetrics(std::string_view fontBytes)
    : sfnt_(sfntFromWoff(fontBytes)), face_(std::make_unique<Face>()) {
    if (FT_Init_FreeType(&face_->library) != 0)
        throw KitError("The font engine could not be started.");
    // FreeType reads from sfnt_ for as long as the face lives, without copying it. sfnt_ is
    // declared before face_ and is therefore destroyed after it.
    if (FT_New_Memory_Face(face_->library, reinterpret_cast<const FT_Byte*>(sfnt_.data()),
                           static_cast<FT_Long>(sfnt_.size()), 0, &face_->face) != 0 ||
        !FT_IS_SFNT(face_->face) || face_->face->units_per_EM == 0 || face_->face->num_glyphs <= 0)
        throw KitError("A brand font could not be read: it is not a TrueType font.");
    advances_.assign(static_cast<std::size_t>(face_->face->num_glyphs), -1);
}

// Defined here because unique_ptr needs the complete Face to delete it.
FontMetrics::~FontMetrics() = default;

unsigned FontMetrics::glyphOf(char32_t c) const {
    const auto found = glyphs_.find(c);
    if (found != glyphs_.end()) return found->second;
    const unsigned glyph = FT_Get_Char_Index(face_->face, c);
    glyphs_.emplace(c, glyph);
    return glyph;
}

double FontMetrics::advanceOf(unsigned glyph) const {
    // An id beyond the font's glyphs measures 0 instead of reading past the cache.
    if (glyph >= advances_.size()) return 0;
    double& cached = advances_[glyph];
    if (cached < 0) {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face_->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
        // With 2048 units per em, an advance of 1024 becomes 500. A failed lookup is stored as 0
        // and not tried again.
        cached = double(advance) * 1000.0 / face_->face->units_per_EM;
    }
    return cached;
}

double FontMetrics::charWidth(char32_t c, double size) const {
    return advanceOf(glyphOf(c)) * size / 1000.0;
}

double FontMetrics::width(std::string_view text, double size) const {
    double thousandths = 0;
    for (char32_t c : decodeUtf8(text))
        thousandths += advanceOf(glyphOf(c));
    return thousandths * size / 1000.0;
}

std::string FontMetrics::postScriptName() const {
    const char* name = FT_Get_Postscript_Name(face_->face);
    return name ? name : "Font";
}

unsigned FontMetrics::glyphCount() const {
    return static_cast<unsigned>(face_->face->num_glyphs);
}

int FontMetrics::unitsPerEm() const {
    return face_->face->units_per_EM;
}

FontMetrics::Outline FontMetrics::outline() const {
    const FT_Face f = face_->face;
    const double scale = 1000.0 / f->units_per_EM;
    double capHeight = f->ascender * scale;
    // The cap height field exists only from version 2 of the OS/2 table; for older or absent
    // tables the ascender stands in.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        os2 && os2->version >= 2)
        capHeight = os2->sCapHeight * scale;
    return {f->ascender * scale,
            f->descender * scale,
            capHeight,
            f->bbox.xMin * scale,
            f->bbox.yMin * scale,
            f->bbox.xMax * scale,
            f->bbox.yMax * scale,
            (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0};
}

} // namespace tessary::pdfkit
