// site-picture SITE.json OUT.png: the terrain grid of a site model (as `tessary analyze --site`
// writes it) as a heat map, with the contour lines, the pond ring, the placed items and the
// landmarks drawn in. North-up as the plate sheet is displayed.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

constexpr double kPixelsAcross = 900;
constexpr double kMargin = 24;
constexpr double kLegend = 46;

struct Rgb {
    double r, g, b;
};

// Low ground green-blue, high ground tan: the stops of a plain terrain ramp.
Rgb ramp(double t) {
    const Rgb stops[] = {{0.16, 0.42, 0.55}, {0.33, 0.62, 0.45}, {0.72, 0.78, 0.45},
                         {0.85, 0.70, 0.45}, {0.70, 0.52, 0.36}};
    t = std::clamp(t, 0.0, 1.0) * 4;
    int i = std::min(static_cast<int>(t), 3);
    double f = t - i;
    return {stops[i].r + (stops[i + 1].r - stops[i].r) * f,
            stops[i].g + (stops[i + 1].g - stops[i].g) * f,
            stops[i].b + (stops[i + 1].b - stops[i].b) * f};
}

struct View {
    double x0, y0, scale;  // feet to pixels
    double px(double x) const { return kMargin + (x - x0) * scale; }
    double py(double y) const { return kMargin + (y - y0) * scale; }
};

// Bilinear height at a fractional grid position.
double heightAt(const std::vector<double>& z, int nx, int ny, double c, double r) {
    c = std::clamp(c, 0.0, nx - 1.0);
    r = std::clamp(r, 0.0, ny - 1.0);
    int c0 = std::min(static_cast<int>(c), nx - 2), r0 = std::min(static_cast<int>(r), ny - 2);
    double fc = c - c0, fr = r - r0;
    auto at = [&](int rr, int cc) { return z[rr * nx + cc]; };
    return (at(r0, c0) * (1 - fc) + at(r0, c0 + 1) * fc) * (1 - fr) +
           (at(r0 + 1, c0) * (1 - fc) + at(r0 + 1, c0 + 1) * fc) * fr;
}

void drawTerrain(cairo_surface_t* surface, const Json& site, const View& view, int w, int h) {
    const Json& grid = site["grid"];
    int nx = grid["nx"], ny = grid["ny"];
    std::vector<double> z = grid["z"].get<std::vector<double>>();
    double zmin = site["zmin"], zmax = site["zmax"];
    double x1 = site["bounds"]["x1"], y1 = site["bounds"]["y1"];
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            double x = view.x0 + px / view.scale, y = view.y0 + py / view.scale;
            double zz = heightAt(z, nx, ny, x / x1 * (nx - 1), y / y1 * (ny - 1));
            Rgb c = ramp(zmax > zmin ? (zz - zmin) / (zmax - zmin) : 0.5);
            uint32_t* pixel = reinterpret_cast<uint32_t*>(
                data + (py + static_cast<int>(kMargin)) * stride) + px + static_cast<int>(kMargin);
            *pixel = 0xff000000u | static_cast<uint32_t>(c.r * 255) << 16 |
                     static_cast<uint32_t>(c.g * 255) << 8 | static_cast<uint32_t>(c.b * 255);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void path(cairo_t* cr, const std::vector<double>& pts, const View& view) {
    for (std::size_t i = 0; i + 1 < pts.size(); i += 2) {
        if (i == 0) cairo_move_to(cr, view.px(pts[i]), view.py(pts[i + 1]));
        else cairo_line_to(cr, view.px(pts[i]), view.py(pts[i + 1]));
    }
}

void label(cairo_t* cr, double x, double y, const std::string& text, double size) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y);
    cairo_text_path(cr, text.c_str());
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
}

void drawOverlays(cairo_t* cr, const Json& site, const View& view) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Json& contour : site["contours"]) {
        path(cr, contour["pts"].get<std::vector<double>>(), view);
        bool major = static_cast<int>(contour["z"].get<double>()) % 5 == 0;
        cairo_set_source_rgba(cr, 0.25, 0.18, 0.1, major ? 0.9 : 0.55);
        cairo_set_line_width(cr, major ? 1.6 : 0.9);
        cairo_stroke(cr);
    }
    if (site["pond"].is_object()) {
        path(cr, site["pond"]["ring"].get<std::vector<double>>(), view);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.15, 0.35, 0.85, 0.35);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.25, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    for (const Json& item : site["placed"]) {
        cairo_arc(cr, view.px(item["x"]), view.py(item["y"]), 3.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    for (const Json& mark : site["landmarks"]) {
        double x = view.px(mark["x"]), y = view.py(mark["y"]);
        if (mark["kind"] == "conflict") {
            cairo_move_to(cr, x, y - 7);
            cairo_line_to(cr, x + 7, y);
            cairo_line_to(cr, x, y + 7);
            cairo_line_to(cr, x - 7, y);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.85, 0.12, 0.12);
            cairo_fill(cr);
            label(cr, x, y - 10, mark["id"].get<std::string>(), 10);
        } else {
            label(cr, x, y + 4, mark["label"].get<std::string>(), 12);
        }
    }
}

void drawLegend(cairo_t* cr, const Json& site, double top, double width) {
    double zmin = site["zmin"], zmax = site["zmax"];
    const double barW = 240, barH = 10, left = kMargin;
    for (int i = 0; i < barW; ++i) {
        Rgb c = ramp(i / barW);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_rectangle(cr, left + i, top + 8, 1, barH);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 11);
    char text[160];
    std::snprintf(text, sizeof text, "%.1f ft", zmin);
    cairo_move_to(cr, left, top + 34);
    cairo_show_text(cr, text);
    std::snprintf(text, sizeof text, "%.1f ft", zmax);
    cairo_move_to(cr, left + barW - 40, top + 34);
    cairo_show_text(cr, text);
    std::snprintf(text, sizeof text,
                  "%s at 1\" = %g'  ·  %zu contours · %zu elevations · %zu items placed  ·  "
                  "blue: pond ring · red: conflicts",
                  site["plate"].is_object() ? site["plate"]["label"].get<std::string>().c_str()
                                            : "no plate",
                  site["source"]["feetPerInch"].get<double>(), site["contours"].size(),
                  site["elevations"].size(), site["placed"].size());
    cairo_move_to(cr, left + barW + 20, top + 22);
    cairo_show_text(cr, text);
    (void)width;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: site-picture SITE.json OUT.png\n";
        return 2;
    }
    Json site;
    try {
        site = Json::parse(std::ifstream(argv[1]));
    } catch (const std::exception&) {
        std::cerr << "Could not read a site model from " << argv[1] << ".\n";
        return 1;
    }
    if (!site.is_object()) {
        std::cerr << "This plan set has no site model, so there is nothing to draw.\n";
        return 1;
    }
    double x1 = site["bounds"]["x1"], y1 = site["bounds"]["y1"];
    View view{0, 0, kPixelsAcross / x1};
    int w = static_cast<int>(kPixelsAcross), h = static_cast<int>(std::ceil(y1 * view.scale));
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, w + 2 * static_cast<int>(kMargin),
        h + 2 * static_cast<int>(kMargin) + static_cast<int>(kLegend));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    drawTerrain(surface, site, view, w, h);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    drawOverlays(cr, site, view);
    drawLegend(cr, site, kMargin + h + 4, w);
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(surface, argv[2]);
    cairo_surface_destroy(surface);
    // Hand back the font caches, so that a leak checker sees only what this tool keeps.
    cairo_debug_reset_static_data();
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        std::cerr << "Could not write " << argv[2] << ".\n";
        return 1;
    }
    return 0;
}
