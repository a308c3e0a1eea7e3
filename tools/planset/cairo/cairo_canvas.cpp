/*
 * Turns drawing calls made in sheet coordinates (points, y up) into Cairo calls on one page.
 * Colours, line width and dash are kept in the canvas and applied when a path or word is painted,
 * so they carry over between the page and a recording. Each drawing method first asks target()
 * where to draw and returns at once on null. A block between beginShared and endShared is recorded
 * the first time its key is seen and painted from SharedDrawings after that. The two calls must
 * pair up and not nest, since one context, one key and one flag hold their state.
 */
#include "cairo_canvas.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "pdf_internal.hpp"

namespace planset::cairo_set {
namespace {

// From sheet space (points, y up, landscape) to the page as Cairo addresses it (y down).
cairo_matrix_t sheetToPage(bool turned) {
    cairo_matrix_t m;
    // Turned, sheet point (x, y) lands at (kSheetHeight - y, kSheetWidth - x), so the sheet's
    // origin is the bottom right corner of the portrait page. Unturned, it lands at (x,
    // kSheetHeight - y).
    if (turned)
        cairo_matrix_init(&m, 0, -1, -1, 0, dense::kSheetHeight, dense::kSheetWidth);
    else
        cairo_matrix_init(&m, 1, 0, 0, -1, 0, dense::kSheetHeight);
    return m;
}

// From a recording (made on a landscape page) to the page it is painted on.
cairo_matrix_t recordingToPage(bool turned) {
    cairo_matrix_t m;
    // A recording is already y down, so turning maps (x, y) to (y, kSheetWidth - x). A sheet point
    // recorded at (x, kSheetHeight - y) then lands at (kSheetHeight - y, kSheetWidth - x), exactly
    // where sheetToPage(true) puts it. The two functions must change together or shared parts
    // drift from the rest.
    if (turned)
        cairo_matrix_init(&m, 0, -1, 1, 0, 0, dense::kSheetWidth);
    else
        cairo_matrix_init_identity(&m);
    return m;
}

// Pair kerning in thousandths of an em, as a layout engine applies it to capitals.
double kerning(char a, char b) {
    struct Pair {
        char a, b;
        double k;
    };
    static constexpr std::array<Pair, 14> kPairs{{{'A', 'V', -74},
                                                  {'A', 'W', -56},
                                                  {'A', 'Y', -74},
                                                  {'A', 'T', -74},
                                                  {'T', 'A', -74},
                                                  {'V', 'A', -74},
                                                  {'W', 'A', -56},
                                                  {'Y', 'A', -74},
                                                  {'L', 'T', -74},
                                                  {'L', 'Y', -74},
                                                  {'P', 'A', -74},
                                                  {'F', 'A', -56},
                                                  {'R', 'T', -18},
                                                  {'T', 'O', -18}}};
    // Pairs are ordered and case-sensitive: "TO" is listed, "OT" is not and gives 0. The result is
    // in ems, so "AV" at size 10 closes up by 0.74 points.
    for (const Pair& p : kPairs)
        if (p.a == a && p.b == b) return p.k / 1000;
    return 0;
}

// Type 3 for the largest bold labels (the sheet number, stamps): a few per set.
constexpr double kStencilSize = 30;

} // namespace

SharedDrawings::~SharedDrawings() {
    for (auto& [key, recording] : recordings_)
        cairo_surface_destroy(recording);
}

cairo_surface_t* SharedDrawings::find(std::string_view key) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    auto it = recordings_.find(key);
    return it == recordings_.end() ? nullptr : it->second;
}

void SharedDrawings::add(std::string_view key, cairo_surface_t* recording) {
    // emplace leaves an existing entry as it is, so the key must be new. CairoCanvas keeps to this
    // by recording only after find has returned null.
    recordings_.emplace(std::string(key), recording);
}

CairoCanvas::CairoCanvas(cairo_t* cr, const CairoFonts& fonts, SharedDrawings& shared, bool turned,
                         GlyphPlacement placement)
    : page_(cr), fonts_(fonts), shared_(shared), turned_(turned), placement_(placement) {
    const cairo_matrix_t m = sheetToPage(turned_);
    cairo_set_matrix(page_, &m);
}

CairoCanvas::~CairoCanvas() {
    if (recording_) cairo_destroy(recording_);
    // Undoes the sheet matrix set in the constructor, leaving the page context as the next user
    // expects it.
    cairo_identity_matrix(page_);
}

cairo_t* CairoCanvas::target() const {
    // Skipping is tested first: the recording was already painted by beginShared, so the repeated
    // calls must draw nowhere.
    if (skipping_) return nullptr;
    return recording_ ? recording_ : page_;
}

void CairoCanvas::beginShared(std::string_view key) {
    if (cairo_surface_t* recorded = shared_.find(key)) {
        cairo_save(page_);
        const cairo_matrix_t m = recordingToPage(turned_);
        // Replaces the sheet matrix rather than adding to it, and must come before the source is
        // set, because Cairo fixes a source's position by the matrix in force at that moment. The
        // restore below brings the sheet matrix back.
        cairo_set_matrix(page_, &m);
        cairo_set_source_surface(page_, recorded, 0, 0);
        cairo_paint(page_);
        cairo_restore(page_);
        skipping_ = true;
        return;
    }
    const cairo_rectangle_t extents{0, 0, dense::kSheetWidth, dense::kSheetHeight};
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    recording_ = cairo_create(surface);
    // The context holds its own reference, so the surface lives on until endShared takes it over.
    cairo_surface_destroy(surface);
    // Recorded as if unturned whatever this page is, so that one recording serves both page
    // orientations.
    const cairo_matrix_t m = sheetToPage(false);
    cairo_set_matrix(recording_, &m);
    recordingKey_ = key;
}

void CairoCanvas::endShared() {
    if (skipping_) {
        skipping_ = false;
        return;
    }
    if (!recording_) return;
    // Destroying the context drops its reference to the surface. The extra one taken here keeps
    // the recording alive and passes to shared_.
    cairo_surface_t* surface = cairo_surface_reference(cairo_get_target(recording_));
    cairo_destroy(recording_);
    recording_ = nullptr;
    shared_.add(recordingKey_, surface);
    // Painted the first time through the same path as every later time.
    beginShared(recordingKey_);
    // beginShared found the new recording and set the flag, but this block has already ended. Left
    // set, it would swallow the drawing that follows.
    skipping_ = false;
}

void CairoCanvas::strokePath(cairo_t* cr) {
    cairo_set_source_rgb(cr, stroke_.r, stroke_.g, stroke_.b);
    cairo_set_line_width(cr, lineWidth_);
    // An empty pattern passes a count of 0, which turns dashing off.
    cairo_set_dash(cr, dash_.data(), static_cast<int>(dash_.size()), 0);
    cairo_stroke(cr);
}

void CairoCanvas::paintPath(cairo_t* cr, bool fill, bool stroke) {
    if (fill) {
        cairo_set_source_rgb(cr, fill_.r, fill_.g, fill_.b);
        // A plain fill clears the path, so it is preserved when the outline still has to be
        // stroked.
        if (stroke)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (stroke) strokePath(cr);
    // With neither fill nor stroke the path would still be pending and would join the next shape
    // drawn.
    cairo_new_path(cr);
}

void CairoCanvas::line(Point a, Point b) {
    cairo_t* cr = target();
    if (!cr) return;
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    strokePath(cr);
}

void CairoCanvas::drawPolyline(const std::vector<Point>& pts, bool closed) {
    cairo_t* cr = target();
    // A single point has no segment to stroke.
    if (!cr || pts.size() < 2) return;
    cairo_move_to(cr, pts.front().x, pts.front().y);
    for (std::size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].x, pts[i].y);
    if (closed) cairo_close_path(cr);
    strokePath(cr);
}

void CairoCanvas::drawRect(double x, double y, double w, double h, bool fill, bool stroke) {
    cairo_t* cr = target();
    if (!cr) return;
    cairo_rectangle(cr, x, y, w, h);
    paintPath(cr, fill, stroke);
}

void CairoCanvas::drawCircle(Point c, double r, bool fill) {
    cairo_t* cr = target();
    if (!cr) return;
    // Without a new subpath, cairo_arc would join any current point to the start of the circle
    // with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    paintPath(cr, fill, !fill);
}

void CairoCanvas::drawImage(double x, double y, double w, double h, int pixelsWide,
                            int pixelsHigh) {
    cairo_t* cr = target();
    if (!cr) return;
    // The last argument depends only on position and width, so the same placement passes the same
    // number on every run: x = 1, y = 2, w = 100 gives 7919 + 209458 + 100 = 217477.
    const std::string grey = detail::greyPixels(
        pixelsWide, pixelsHigh, static_cast<std::uint32_t>(std::lround(x * 7919 + y * 104729 + w)));
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelsWide, pixelsHigh);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int row = 0; row < pixelsHigh; ++row) {
        // Rows start a stride apart, which Cairo chooses and which may exceed the pixels' own
        // bytes, while grey is packed with one byte per pixel.
        auto* pixels =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int col = 0; col < pixelsWide; ++col) {
            const std::uint32_t v = static_cast<unsigned char>(
                grey[static_cast<std::size_t>(row) * static_cast<std::size_t>(pixelsWide) +
                     static_cast<std::size_t>(col)]);
            pixels[col] = v << 16 | v << 8 | v;
        }
    }
    // Cairo must be told that the pixels were written behind its back before the image is used as
    // a source.
    cairo_surface_mark_dirty(image);
    cairo_save(cr);
    // Image rows run downwards from the top, so the origin moves to the top left corner and the y
    // scale is negative. Row 0 starts at y + h and the last row ends at y; 100 pixels across w =
    // 200 are 2 points each.
    cairo_translate(cr, x, y + h);
    cairo_scale(cr, w / pixelsWide, -h / pixelsHigh);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

// Expects the context as drawText leaves it: origin at the start of the text, y down, font and
// size set. `x` is the word's offset along the baseline.
void CairoCanvas::showWord(cairo_t* cr, double x, double size, std::string_view word, Font font) {
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
    cairo_glyph_t* glyphs = nullptr;
    int glyphCount = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int clusterCount = 0;
    cairo_text_cluster_flags_t flags{};
    if (cairo_scaled_font_text_to_glyphs(scaled, x, 0, word.data(), static_cast<int>(word.size()),
                                         &glyphs, &glyphCount, &clusters, &clusterCount,
                                         &flags) != CAIRO_STATUS_SUCCESS)
        return;
    // Kerning looks up bytes by glyph index, so it needs as many glyphs as bytes; a word with
    // multi-byte characters normally stays unkerned. Courier keeps its fixed pitch.
    if (static_cast<std::size_t>(glyphCount) == word.size() && font != Font::Courier) {
        double shift = 0;
        for (int i = 1; i < glyphCount; ++i) {
            // The shift adds up along the word: in "AVA" at size 10 the V moves by -0.74 and the
            // last A by -1.48.
            shift +=
                kerning(word[static_cast<std::size_t>(i - 1)], word[static_cast<std::size_t>(i)]) *
                size;
            glyphs[i].x += shift;
        }
    }
    // Glyphs alone (no text) keep TrueType faces out of the surface's WinAnsi subset, so they
    // are embedded as CID fonts with a ToUnicode map read from the font; the Type 3 stencil
    // has no character map and is given the text.
    const bool stencil = cairo_font_face_get_type(cairo_get_font_face(cr)) == CAIRO_FONT_TYPE_USER;
    const auto show = [&](const char* utf8, int bytes, const cairo_glyph_t* g, int count,
                          const cairo_text_cluster_t* cluster, int clustersShown) {
        // A text object ends when the colour changes: alternating the fill by one part in 255
        // gives every show call its own BT...ET and text matrix.
        const double tint = wordParity_ ? 1.0 / 255 : 0;
        // The flag is a member, so the alternation carries on from one drawText call to the next.
        wordParity_ = !wordParity_;
        cairo_set_source_rgb(cr, fill_.r + tint, fill_.g + tint, fill_.b + tint);
        if (stencil)
            cairo_show_text_glyphs(cr, utf8, bytes, g, count, cluster, clustersShown, flags);
        else
            cairo_show_glyphs(cr, g, count);
    };
    if (placement_ == GlyphPlacement::ByWord) {
        show(word.data(), static_cast<int>(word.size()), glyphs, glyphCount, clusters,
             clusterCount);
    } else {
        // Each cluster ties some bytes to some glyphs, and the two cursors advance separately: a
        // two-byte character with one glyph moves them by 2 and 1.
        int byte = 0, glyph = 0;
        for (int c = 0; c < clusterCount; ++c) {
            show(word.data() + byte, clusters[c].num_bytes, glyphs + glyph, clusters[c].num_glyphs,
                 &clusters[c], 1);
            byte += clusters[c].num_bytes;
            glyph += clusters[c].num_glyphs;
        }
    }
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
}

void CairoCanvas::drawText(double x, double y, double size, std::string_view s, double angleDeg,
                           Font font) {
    cairo_t* cr = target();
    if (!cr) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angleDeg * std::numbers::pi / 180);
    // The sheet's y axis points up, which would mirror the glyphs; flipping it back after the
    // rotation keeps them upright and the angle anticlockwise.
    cairo_scale(cr, 1, -1);
    const bool stencil = font == Font::HelveticaBold && size >= kStencilSize;
    cairo_set_font_face(cr, stencil ? fonts_.stencil() : fonts_.face(font));
    cairo_set_font_size(cr, size);
    // Each word is placed where the whole run's layout puts it.
    std::size_t start = 0;
    // The offset is the unkerned width of everything before the word, so kerning inside one word
    // does not move the next. In "A  B" the empty word between the spaces is skipped, yet both
    // spaces count towards B's offset.
    while (start < s.size()) {
        std::size_t end = s.find(' ', start);
        if (end == std::string_view::npos) end = s.size();
        if (end > start)
            showWord(cr, textWidth(font, s.substr(0, start), size), size,
                     s.substr(start, end - start), font);
        start = end + 1;
    }
    cairo_restore(cr);
}

} // namespace planset::cairo_set
