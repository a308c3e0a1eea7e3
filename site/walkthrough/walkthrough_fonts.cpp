#include "site/walkthrough/walkthrough_fonts.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <string>

#include "deliverables/brand_assets.hpp"

namespace tessary::site {

namespace {

const BrandAssets* brandAssetsOrNull() {
    try {
        return &loadBrandAssets();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// A Cairo face over font bytes that live for the process; nullptr when FreeType cannot read them.
cairo_font_face_t* faceFromBytes(FT_Library library, const std::string& bytes) {
    if (!library || bytes.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
        return nullptr;
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    static cairo_user_data_key_t ownsFace;
    if (cairo_font_face_status(font) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(font, &ownsFace, face,
                                      [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(font);
        FT_Done_Face(face);
        return nullptr;
    }
    return font;
}

struct PngReader {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_surface_t* markFromPng(const std::string& png) {
    if (png.empty()) return nullptr;
    PngReader reader{&png};
    cairo_surface_t* mark = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<PngReader*>(closure);
            if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->bytes->data() + r->at, length);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    if (cairo_surface_status(mark) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mark);
        return nullptr;
    }
    return mark;
}

WalkthroughFonts load() {
    WalkthroughFonts fonts;
    const BrandAssets* assets = brandAssetsOrNull();
    FT_Library library = nullptr;
    if (assets && FT_Init_FreeType(&library) != 0) library = nullptr;
    if (assets) {
        fonts.serif = faceFromBytes(library, assets->serif);
        fonts.serifMedium = faceFromBytes(library, assets->serifMedium);
        fonts.sans = faceFromBytes(library, assets->sans);
        fonts.mark = markFromPng(assets->mark);
    }
    if (!fonts.serif) fonts.serif = cairo_toy_font_face_create("serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    if (!fonts.serifMedium)
        fonts.serifMedium = cairo_toy_font_face_create("serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    if (!fonts.sans)
        fonts.sans = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    return fonts;
}

} // namespace

const WalkthroughFonts& walkthroughFonts() {
    static const WalkthroughFonts fonts = load();
    return fonts;
}

} // namespace tessary::site
