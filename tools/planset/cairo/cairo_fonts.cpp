/*
 * Loads four font files through FreeType into Cairo faces and builds a user font that draws the
 * bold face's outlines. Cairo calls back into stencilCharacter to turn a character into a glyph
 * number and into stencilGlyph to draw it. Both reach the bold face through user data attached to
 * the stencil, so neither needs the CairoFonts object.
 */
#include "cairo_fonts.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

namespace planset::cairo_set {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/liberation2/";
// The order must match the values of Font, because face() uses the enum value as the index.
constexpr const char* kFiles[4] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                   "LiberationMono-Regular.ttf", "LiberationSerif-Regular.ttf"};

// Cairo tells user data keys apart by address, so their contents do not matter.
const cairo_user_data_key_t kFreeTypeFaceKey{};
const cairo_user_data_key_t kOutlineFaceKey{};

FT_Library freeType() {
    // Initialised on first use and kept until the program ends, since faces may be released late.
    // If starting fails, the next call tries again.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType could not start.");
        return l;
    }();
    return library;
}

cairo_font_face_t* loadFace(const char* file) {
    const std::string path = std::string(kFontFolder) + file;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(freeType(), path.c_str(), 0, &ftFace) != 0)
        throw std::runtime_error(path + " is missing: run tools/setup.sh first.");
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    // The FreeType face lives as long as Cairo keeps the font face (its caches may outlive us).
    cairo_font_face_set_user_data(face, &kFreeTypeFaceKey, ftFace,
                                  [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    return face;
}

cairo_font_face_t* outlineFaceOf(cairo_scaled_font_t* scaled) {
    return static_cast<cairo_font_face_t*>(
        cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(scaled), &kOutlineFaceKey));
}

cairo_status_t stencilGlyph(cairo_scaled_font_t* scaled, unsigned long glyph, cairo_t* cr,
                            cairo_text_extents_t* extents) {
    cairo_set_font_face(cr, outlineFaceOf(scaled));
    // A user font's glyphs are drawn in a space where the em is 1 unit; Cairo scales them to the
    // text size. No colour is set, so the glyph takes the text's own.
    cairo_set_font_size(cr, 1);
    cairo_glyph_t g{glyph, 0, 0};
    cairo_glyph_extents(cr, &g, 1, extents);
    cairo_glyph_path(cr, &g, 1);
    cairo_fill(cr);
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t stencilCharacter(cairo_scaled_font_t* scaled, unsigned long unicode,
                                unsigned long* glyph) {
    cairo_font_face_t* outline = outlineFaceOf(scaled);
    FT_Face ftFace =
        static_cast<FT_Face>(cairo_font_face_get_user_data(outline, &kFreeTypeFaceKey));
    *glyph = FT_Get_Char_Index(ftFace, unicode);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

CairoFonts::CairoFonts() {
    for (int i = 0; i < 4; ++i)
        faces_[i] = loadFace(kFiles[i]);
    stencil_ = cairo_user_font_face_create();
    cairo_user_font_face_set_render_glyph_func(stencil_, stencilGlyph);
    cairo_user_font_face_set_unicode_to_glyph_func(stencil_, stencilCharacter);
    // The stencil owns this extra reference and drops it through the callback, so the bold face
    // stays valid for as long as Cairo keeps the stencil, even after the destructor has run.
    cairo_font_face_t* bold = cairo_font_face_reference(face(Font::HelveticaBold));
    cairo_font_face_set_user_data(stencil_, &kOutlineFaceKey, bold, [](void* f) {
        cairo_font_face_destroy(static_cast<cairo_font_face_t*>(f));
    });
}

CairoFonts::~CairoFonts() {
    cairo_font_face_destroy(stencil_);
    for (cairo_font_face_t* f : faces_)
        cairo_font_face_destroy(f);
}

cairo_font_face_t* CairoFonts::face(Font font) const {
    return faces_[static_cast<int>(font)];
}

} // namespace planset::cairo_set
