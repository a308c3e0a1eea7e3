// The fonts of the Cairo-written set: TrueType faces from fonts-liberation2 standing in for the
// standard fonts (the same advance widths), and a Type 3 stencil of the bold face.
#pragma once

#include <cairo.h>

#include "pdf_builder.hpp"

namespace planset::cairo_set {

class CairoFonts {
public:
    // Loads the faces; throws std::runtime_error when a font file is missing.
    CairoFonts();
    ~CairoFonts();
    CairoFonts(const CairoFonts&) = delete;
    CairoFonts& operator=(const CairoFonts&) = delete;

    // The TrueType face standing in for `font` (embedded as a CID font).
    cairo_font_face_t* face(Font font) const;
    // The bold face's outlines as a user font, which the PDF surface writes as Type 3.
    cairo_font_face_t* stencil() const { return stencil_; }

private:
    cairo_font_face_t* faces_[4] = {};
    cairo_font_face_t* stencil_ = nullptr;
};

} // namespace planset::cairo_set
