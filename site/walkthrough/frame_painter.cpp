/*
 * Draws complete 1280 × 720 frames with Cairo at fixed positions. Both card and page begin by
 * painting white, so nothing of the previous frame shows through. The colour and font chosen by
 * fill and font stay in the shared cr_ until replaced, so order matters: font before measure, and
 * both before text. Drawing that changes the coordinates or the clip sits between cairo_save and
 * cairo_restore.
 */
#include "site/walkthrough/frame_painter.hpp"

#include <cstdlib>
#include <string>

#include "deliverables/brand.hpp"
#include "site/walkthrough/shot_motion.hpp"
#include "site/walkthrough/text_fit.hpp"

namespace tessary::site {

namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kInk = "#141414";
constexpr const char* kInk2 = "#4A514E";
constexpr const char* kInk3 = "#69726E";
constexpr const char* kGold = "#B08D3F";

} // namespace

void FramePainter::fill(const char* hex, double alpha) {
    // Skips the # and splits the number into bytes: #B08D3F gives 176, 141 and 63, so red is 176 /
    // 255 = 0.69. This sets the source colour and paints nothing.
    const unsigned long rgb = std::strtoul(hex + 1, nullptr, 16);
    cairo_set_source_rgba(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

void FramePainter::font(cairo_font_face_t* face, double size) {
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, size);
}

double FramePainter::measure(const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    // The advance, unlike the ink width, counts trailing spaces, so it tells where following text
    // would start.
    return extents.x_advance;
}

void FramePainter::text(const std::string& text, double x, double y) {
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, text.c_str());
}

void FramePainter::mark(double x, double y, double size) {
    if (!fonts_.mark) return;
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, size / cairo_image_surface_get_width(fonts_.mark),
                size / cairo_image_surface_get_height(fonts_.mark));
    cairo_set_source_surface(cr_, fonts_.mark, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void FramePainter::cornerMark() {
    mark(36, 644, 48);
    font(fonts_.sans, 14);
    fill(kInk, 0.55);
    const std::string powered(kPoweredBy);
    // The text ends at x = 1244, which leaves the same 36 pixels at the right edge as the mark has
    // at the left.
    text(powered, 1244 - measure(powered), 698);
}

void FramePainter::card(const Shot& shot) {
    fill(kWhite);
    cairo_paint(cr_);
    fill(kGold);
    cairo_rectangle(cr_, 0, 0, kFrameWidth, 6);
    cairo_fill(cr_);
    mark(96, 120, 72);

    const MeasureText measured = [this](const std::string& s) { return measure(s); };
    fill(kInk);
    font(fonts_.serifMedium, 44);
    text(std::string(kProductName), 186, 172);
    font(fonts_.serif, 34);
    // The measuring function reads whatever font is current when called, so the font is set before
    // wrapping. Two title lines have their baselines at 270 and 312, above the first text line at
    // 380.
    const auto title = wrapLines(shot.title, 1088, 2, measured);
    for (std::size_t i = 0; i < title.size(); ++i) text(title[i], 96, 270 + 42.0 * i);

    fill(kInk2);
    font(fonts_.sans, 22);
    for (std::size_t i = 0; i < shot.lines.size(); ++i) text(shot.lines[i], 96, 380 + 36.0 * i);

    fill(kInk3);
    font(fonts_.sans, 15);
    const auto foot = wrapLines(shot.foot, 880, 2, measured);
    for (std::size_t i = 0; i < foot.size(); ++i) text(foot[i], 96, 650 + 20.0 * i);
    cornerMark();
}

// Draws the part of `image` inside `view` at `scale` frame pixels per point, from the copy of
// the raster nearest above that resolution.
void FramePainter::raster(const PageRasterImage& image, const ViewRect& view, double scale, double alpha) {
    const ViewRect& rect = image.rect();
    if (rect.w <= 0 || rect.h <= 0) return;
    const PageRasterImage::Level& level = image.levelFor(scale);
    cairo_save(cr_);
    cairo_translate(cr_, (rect.x - view.x) * scale, (rect.y - view.y) * scale);
    // Stretches the level to the rectangle's size in the frame: 600 points at scale 2 fill 1200
    // pixels, so a level 2400 wide is drawn at 0.5. Width and height have their own factors
    // because their pixel counts were rounded separately.
    cairo_scale(cr_, scale * rect.w / level.width, scale * rect.h / level.height);
    cairo_set_source_surface(cr_, level.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

void FramePainter::page(const Shot& shot, double r, const PageRasterImage& wide, const PageRasterImage* tight) {
    fill(kWhite);
    cairo_paint(cr_);
    const ViewRect view = viewAt(shot, r);
    if (view.w > 0) {
        // A view 640 points wide gives 2 frame pixels per point. An empty view skips this division
        // and leaves the picture area white.
        const double scale = kFrameWidth / view.w;
        cairo_save(cr_);
        cairo_rectangle(cr_, 0, 0, kFrameWidth, kPictureHeight);
        cairo_clip(cr_);
        raster(wide, view, scale, 1);
        if (tight) {
            const double opacity = tightOpacity(scale, wide.scale());
            if (opacity > 0) raster(*tight, view, scale, opacity);
        }
        cairo_restore(cr_);
    }
    captionBand(shot);
    cornerMark();
}

void FramePainter::captionBand(const Shot& shot) {
    fill(kWhite);
    cairo_rectangle(cr_, 0, kPictureHeight, kFrameWidth, kFrameHeight - kPictureHeight);
    cairo_fill(cr_);
    // An accent that is not seven characters long, such as an empty one, falls back to gold.
    fill(shot.accent.size() == 7 ? shot.accent.c_str() : kGold);
    cairo_rectangle(cr_, 0, kPictureHeight, kFrameWidth, 3);
    cairo_fill(cr_);
    const MeasureText measured = [this](const std::string& s) { return measure(s); };
    fill(kInk);
    font(fonts_.serifMedium, 26);
    text(fitLine(shot.caption, 950, measured), 110, 664);
    fill(kInk2);
    font(fonts_.sans, 16);
    text(fitLine(shot.sub, 950, measured), 110, 692);
}

} // namespace tessary::site
