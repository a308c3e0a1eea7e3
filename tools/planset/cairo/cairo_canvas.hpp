// A dense sheet drawn through a Cairo context on a PDF surface page.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cairo_fonts.hpp"
#include "dense_parts.hpp"

namespace planset::cairo_set {

// How text reaches the page.
enum class GlyphPlacement {
    ByWord,  // one show call per word, glyphs kerned by a pair table
    ByGlyph, // one show call per glyph, each at its own text matrix
};

// Drawing that is the same on every sheet, recorded once and painted on each page (the PDF
// surface writes it as one form XObject).
class SharedDrawings {
public:
    SharedDrawings() = default;
    ~SharedDrawings();
    SharedDrawings(const SharedDrawings&) = delete;
    SharedDrawings& operator=(const SharedDrawings&) = delete;
    // The recording for `key`, or null when there is none yet.
    cairo_surface_t* find(std::string_view key) const;
    // Takes ownership of `recording`.
    void add(std::string_view key, cairo_surface_t* recording);

private:
    std::map<std::string, cairo_surface_t*, std::less<>> recordings_;
};

class CairoCanvas final : public dense::Canvas {
public:
    // Draws on `cr`'s current page. `turned`: the page is stored portrait and the sheet is
    // turned a quarter on it.
    CairoCanvas(cairo_t* cr, const CairoFonts& fonts, SharedDrawings& shared, bool turned,
                GlyphPlacement placement);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void line(Point a, Point b) override;
    void strokeColor(Rgb c) override { stroke_ = c; }
    void fillColor(Rgb c) override { fill_ = c; }
    void lineWidth(double w) override { lineWidth_ = w; }
    void dash(const std::vector<double>& pattern) override { dash_ = pattern; }
    void beginShared(std::string_view key) override;
    void endShared() override;

private:
    void drawText(double x, double y, double size, std::string_view s, double angleDeg,
                  Font font) override;
    void drawImage(double x, double y, double w, double h, int pixelsWide, int pixelsHigh) override;
    void drawPolyline(const std::vector<Point>& pts, bool closed) override;
    void drawRect(double x, double y, double w, double h, bool fill, bool stroke) override;
    void drawCircle(Point c, double r, bool fill) override;

    // The context drawing goes to now (the page, or a recording), null while a shared drawing
    // already recorded is skipped.
    cairo_t* target() const;
    void strokePath(cairo_t* cr);
    void paintPath(cairo_t* cr, bool fill, bool stroke);
    void showWord(cairo_t* cr, double x, double size, std::string_view word, Font font);

    cairo_t* page_;
    const CairoFonts& fonts_;
    SharedDrawings& shared_;
    bool turned_;
    GlyphPlacement placement_;
    cairo_t* recording_ = nullptr; // while a shared drawing is recorded
    std::string recordingKey_;
    bool skipping_ = false; // while a shared drawing already recorded comes again
    Rgb stroke_, fill_;
    double lineWidth_ = 1;
    bool wordParity_ = false;
    std::vector<double> dash_;
};

} // namespace planset::cairo_set
