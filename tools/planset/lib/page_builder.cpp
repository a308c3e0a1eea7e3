// Content-stream operators for one page.
#include "pdf_internal.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <numbers>
#include <utility>

namespace planset {
namespace {

// Matrix entries multiply lengths, so their rounding error grows with the distance; they get six
// decimals where coordinates get four.
constexpr int kMatrixDecimals = 6;
// Bounds the generated samples: at 8 bits each, the largest image takes 100 million bytes before
// compression.
constexpr int kMaxImageSide = 10000;
constexpr int kInlineImageSide = 16;
// Control-point distance of a cubic Bézier quarter circle, as a share of the radius.
constexpr double kQuarterCircle = 0.5522847498307936;

// The trailing space lets operands and the operator after them be appended with no separator of
// their own.
void number(std::string& out, double value, int decimals = 4) {
    detail::appendNumber(out, value, decimals);
    out.push_back(' ');
}

void point(std::string& out, Point p) {
    number(out, p.x);
    number(out, p.y);
}

// Converts to single-byte codes first, as the fonts are written with WinAnsiEncoding. Ends without
// a space, so callers start what follows with one.
void showText(std::string& out, std::string_view utf8) {
    detail::appendLiteralString(out, detail::toWinAnsi(utf8));
    out += " Tj";
}

// cos and sin of an angle in degrees, exact at multiples of 90.
std::pair<double, double> direction(double angleDeg) {
    // fmod of an infinite angle would give NaN, so text with such an angle is left unrotated.
    if (!std::isfinite(angleDeg)) return {1, 0};
    const double turned = std::fmod(angleDeg, 360.0);
    if (std::fmod(turned, 90.0) == 0) {
        // fmod keeps the sign, hence the + 4: -90 gives -1, then quarter 3, which is cosine 0 and
        // sine -1.
        const int quarter = (static_cast<int>(turned / 90.0) + 4) % 4;
        constexpr double cosines[] = {1, 0, -1, 0};
        constexpr double sines[] = {0, 1, 0, -1};
        return {cosines[quarter], sines[quarter]};
    }
    const double radians = angleDeg * std::numbers::pi / 180.0;
    return {std::cos(radians), std::sin(radians)};
}

// Saves the graphics state and maps the unit square onto the rectangle, as images are placed.
void placeUnitSquare(std::string& out, double x, double y, double w, double h) {
    // The q opened here is left for the caller to close with Q. The matrix w 0 0 h x y sends (0,
    // 0) to (x, y) and (1, 1) to (x + w, y + h).
    out += "q ";
    number(out, w);
    out += "0 0 ";
    number(out, h);
    number(out, x);
    number(out, y);
    out += "cm ";
}

} // namespace

void PageBuilder::text(double x, double y, double size, std::string_view s, double angleDeg,
                       Font font, bool invisible) {
    const auto [c, sn] = direction(angleDeg);
    content_ += "BT /";
    content_ += detail::fontResourceName(font);
    content_.push_back(' ');
    number(content_, size);
    content_ += "Tf ";
    // The render mode outlives ET, so it is put back to 0 below; otherwise later text would be
    // invisible too.
    if (invisible) content_ += "3 Tr ";
    // A pure rotation plus the origin, as the size is already in Tf: 90 degrees gives 0 1 -1 0 x
    // y.
    number(content_, c, kMatrixDecimals);
    number(content_, sn, kMatrixDecimals);
    number(content_, -sn, kMatrixDecimals);
    number(content_, c, kMatrixDecimals);
    number(content_, x);
    number(content_, y);
    content_ += "Tm ";
    showText(content_, s);
    if (invisible) content_ += " 0 Tr";
    content_ += " ET\n";
}

void PageBuilder::textMatrix(const std::array<double, 6>& m, std::string_view s, Font font) {
    content_ += "BT /";
    content_ += detail::fontResourceName(font);
    // Size 1 leaves all scaling to the caller's matrix.
    content_ += " 1 Tf ";
    for (double v : m)
        number(content_, v, kMatrixDecimals);
    content_ += "Tm ";
    showText(content_, s);
    content_ += " ET\n";
}

void PageBuilder::paintImage(double x, double y, double w, double h, ImageSpec spec) {
    // The name uses the list's size before the push, so /Im0 is images_[0]. PdfBuilder names the
    // page's resources by the same index, so the two must change together.
    placeUnitSquare(content_, x, y, w, h);
    content_ += "/Im";
    content_ += std::to_string(images_.size());
    content_ += " Do Q\n";
    images_.push_back(std::move(spec));
}

void PageBuilder::image(double x, double y, double w, double h, int pixelsWide, int pixelsHigh) {
    paintImage(x, y, w, h,
               {std::clamp(pixelsWide, 1, kMaxImageSide), std::clamp(pixelsHigh, 1, kMaxImageSide),
                false});
}

void PageBuilder::jpegImage(double x, double y, double w, double h, int pixelsWide, int pixelsHigh,
                            std::string jpeg) {
    // The pixel size is not clamped here: it goes into the image dictionary and has to agree with
    // the JPEG's own header.
    paintImage(x, y, w, h, {pixelsWide, pixelsHigh, false, std::move(jpeg)});
}

void PageBuilder::imageMask(double x, double y, double w, double h) {
    paintImage(x, y, w, h, {64, 64, true});
}

void PageBuilder::inlineImage(double x, double y, double w, double h) {
    static constexpr char kHex[] = "0123456789abcdef";
    // The counter belongs to the page, so inline images on one page get different seeds, while the
    // first one on each page has seed 0x1000.
    const std::string pixels = detail::greyPixels(
        kInlineImageSide, kInlineImageSide, 0x1000u + static_cast<std::uint32_t>(inlineImages_++));
    placeUnitSquare(content_, x, y, w, h);
    fmt::format_to(std::back_inserter(content_), "BI /W {0} /H {0} /CS /G /BPC 8 /F /AHx ID\n",
                   kInlineImageSide);
    // Two hex digits a sample and 32 samples a line: the 256 samples make eight lines of 64
    // digits.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto byte = static_cast<unsigned char>(pixels[i]);
        content_.push_back(kHex[byte >> 4]);
        content_.push_back(kHex[byte & 15]);
        if (i % 32 == 31) content_.push_back('\n');
    }
    // The > ends the hex data; EI then closes the image and Q undoes the placement.
    content_ += ">\nEI Q\n";
}

void PageBuilder::form(const std::string& ops, const std::array<double, 6>& m) {
    // Only the name is painted here. The matrix goes into the form's own dictionary when the
    // document is assembled, so it does not appear in content().
    content_ += "q /Fm";
    content_ += std::to_string(forms_.size());
    content_ += " Do Q\n";
    forms_.push_back({ops, m});
}

// Not wrapped in q and Q: the colour holds for later strokes on the page until it is set again.
void PageBuilder::strokeColor(Rgb c) {
    number(content_, c.r, 3);
    number(content_, c.g, 3);
    number(content_, c.b, 3);
    content_ += "RG\n";
}

void PageBuilder::fillColor(Rgb c) {
    number(content_, c.r, 3);
    number(content_, c.g, 3);
    number(content_, c.b, 3);
    content_ += "rg\n";
}

void PageBuilder::lineWidth(double w) {
    number(content_, w);
    content_ += "w\n";
}

// An empty pattern writes an empty array, which turns dashing off.
void PageBuilder::dash(const std::vector<double>& pattern, double phase) {
    content_.push_back('[');
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (i > 0) content_.push_back(' ');
        detail::appendNumber(content_, pattern[i]);
    }
    content_ += "] ";
    number(content_, phase);
    content_ += "d\n";
}

void PageBuilder::line(Point a, Point b) {
    point(content_, a);
    content_ += "m ";
    point(content_, b);
    content_ += "l S\n";
}

void PageBuilder::polyline(const std::vector<Point>& pts, bool closed) {
    // A single point has no segment to stroke, so nothing is written.
    if (pts.size() < 2) return;
    point(content_, pts.front());
    content_ += "m\n";
    for (std::size_t i = 1; i < pts.size(); ++i) {
        point(content_, pts[i]);
        content_ += "l\n";
    }
    // Closing with h joins the last corner properly, where a repeated first point would leave two
    // line ends.
    content_ += closed ? "h S\n" : "S\n";
}

void PageBuilder::rect(double x, double y, double w, double h, bool fill, bool stroke) {
    number(content_, x);
    number(content_, y);
    number(content_, w);
    number(content_, h);
    content_ += "re ";
    // With neither fill nor stroke, n still ends the path, so it cannot run into the next drawing.
    content_ += fill && stroke ? "B\n" : fill ? "f\n" : stroke ? "S\n" : "n\n";
}

void PageBuilder::circle(Point c, double r, bool fill) {
    // Four Bézier quarters run counter-clockwise from the rightmost point. For r = 10 the control
    // points lie about 5.523 along the tangents.
    const double k = r * kQuarterCircle;
    const auto curve = [&](Point c1, Point c2, Point end) {
        point(content_, c1);
        point(content_, c2);
        point(content_, end);
        content_ += "c\n";
    };
    point(content_, {c.x + r, c.y});
    content_ += "m\n";
    curve({c.x + r, c.y + k}, {c.x + k, c.y + r}, {c.x, c.y + r});
    curve({c.x - k, c.y + r}, {c.x - r, c.y + k}, {c.x - r, c.y});
    curve({c.x - r, c.y - k}, {c.x - k, c.y - r}, {c.x, c.y - r});
    curve({c.x + k, c.y - r}, {c.x + r, c.y - k}, {c.x + r, c.y});
    content_ += fill ? "h f\n" : "h S\n";
}

void PageBuilder::raw(std::string_view ops) {
    content_ += ops;
    // Keeps the last operator apart from whatever is appended next.
    if (!ops.empty() && ops.back() != '\n' && ops.back() != ' ') content_.push_back('\n');
}

} // namespace planset
