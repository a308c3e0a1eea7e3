// GT-1 Geotechnical boring plan, as delivered: a scan of a paper sheet. Everything on it is
// picture except three stamped words, so nothing on it can be read or counted.
#include <cmath>
#include <vector>

#include "plan_view.hpp"
#include "random.hpp"
#include "raster.hpp"
#include "sheets.hpp"
#include "site.hpp"
#include "value_noise.hpp"

namespace planset::example {

namespace {

constexpr int kPixelsWide = 1020, kPixelsHigh = 660; // 30 dots per inch
constexpr double kSkewDeg = 0.6;

// Paper at 30 dpi, turned slightly as it went through the scanner.
class ScanSheet {
public:
    ScanSheet() : raster_(kPixelsWide, kPixelsHigh, 1, {236, 236, 236}) {}

    Raster& raster() { return raster_; }

    // A point in sheet inches (x right, y down) on the scanned paper.
    Vec pixel(double inX, double inY) const {
        const Vec centre{17, 11};
        const Vec d{inX - centre.x, inY - centre.y};
        const double a = radians(kSkewDeg);
        const Vec turned{d.x * std::cos(a) - d.y * std::sin(a),
                         d.x * std::sin(a) + d.y * std::cos(a)};
        return (centre + turned) * 30.0;
    }
    void line(Vec a, Vec b, double width = 1.1, double darkness = 1) {
        raster_.stroke({pixel(a.x, a.y), pixel(b.x, b.y)}, width, {40, 40, 40}, 0.85 * darkness);
    }
    void box(double x0, double y0, double x1, double y1, double width = 1.1) {
        line({x0, y0}, {x1, y0}, width);
        line({x1, y0}, {x1, y1}, width);
        line({x1, y1}, {x0, y1}, width);
        line({x0, y1}, {x0, y0}, width);
    }
    // A run of blurred marks that reads as a line of small type from a distance.
    void typeLine(double x, double y, double length, SeededRandom& random) {
        double at = x;
        while (at < x + length) {
            const double word = random.between(0.12, 0.45);
            line({at, y}, {std::min(at + word, x + length), y}, 1.3, 0.55);
            at += word + 0.08;
        }
    }

private:
    Raster raster_;
};

void drawPaper(ScanSheet& scan) {
    const ValueNoise grain(0x5CA11ull, 64);
    Raster& r = scan.raster();
    for (int y = 0; y < kPixelsHigh; ++y)
        for (int x = 0; x < kPixelsWide; ++x) {
            const double g = grain.fractal(x / 40.0, y / 40.0, 2);
            const double edge = x > kPixelsWide - 14 ? (x - (kPixelsWide - 14)) * 9.0 : 0;
            const double shade = 226 + 16 * g - edge - (y < 6 ? 40 : 0);
            r.blend(x, y, {shade, shade, shade});
        }
}

void drawSiteSketch(ScanSheet& scan, SeededRandom& random) {
    // The lot, building, pond and streets at 1" = 40', offset on the paper.
    const auto at = [](Vec site) { return Vec{3 + site.x / 40, 2.5 + site.y / 40}; };
    const Polyline lot = site::lotBoundary();
    for (std::size_t i = 0; i < lot.size(); ++i)
        scan.line(at(lot[i]), at(lot[(i + 1) % lot.size()]), 1.6);
    const Polyline building = site::buildingFootprint();
    for (std::size_t i = 0; i < building.size(); ++i)
        scan.line(at(building[i]), at(building[(i + 1) % building.size()]), 1.3);
    const Polyline pond = site::pondRing(site::kPondTopRadius);
    for (std::size_t i = 0; i < pond.size(); ++i)
        scan.line(at(pond[i]), at(pond[(i + 1) % pond.size()]), 1.0, 0.8);
    scan.line(at({0, 572}), at({1000, 572}), 1.0);
    scan.line(at({0, 608}), at({1000, 608}), 1.0);
    scan.line(at({832, 0}), at({832, 572}), 1.0);
    scan.line(at({868, 0}), at({868, 572}), 1.0);
    // Borings: a circle with a filled quarter, and a smudge of a label.
    for (const site::Boring& b : site::borings()) {
        const Vec p = scan.pixel(at(b.at).x, at(b.at).y);
        scan.raster().disc(p, 5, {30, 30, 30}, 0.8);
        scan.raster().disc(p, 3.2, {236, 236, 236}, 1);
        scan.typeLine(at(b.at).x + 0.25, at(b.at).y - 0.1, 0.5, random);
    }
}

void drawLogsAndTitle(ScanSheet& scan, SeededRandom& random) {
    scan.box(0.5, 0.5, 33.5, 21.5, 2);
    scan.box(30.8, 0.5, 33.5, 21.5, 1.5);
    // Boring logs: three columns of soil layers with type beside them.
    for (int col = 0; col < 3; ++col) {
        const double x = 22.5 + col * 2.6;
        scan.box(x, 2, x + 0.7, 12);
        for (double y = 2.8; y < 12; y += random.between(0.8, 2.0)) {
            scan.line({x, y}, {x + 0.7, y});
            scan.typeLine(x + 0.9, y - 0.15, 1.4, random);
        }
    }
    // Notes and the title block in small type.
    for (double y = 14; y < 20.5; y += 0.28)
        scan.typeLine(1.2, y, random.between(6, 9), random);
    for (double y = 16; y < 21; y += 0.3)
        scan.typeLine(31.1, y, random.between(1.2, 2.2), random);
    scan.line({31.1, 20.2}, {32.8, 20.2}, 5, 0.9); // the sheet number, too blurred to read
}

} // namespace

void drawScannedBoringPlan(Canvas& canvas) {
    ScanSheet scan;
    SeededRandom random(0x6E07ull);
    drawPaper(scan);
    drawSiteSketch(scan, random);
    drawLogsAndTitle(scan, random);
    canvas.image(scan.raster(), 0, 0, kSheetWidth, kSheetHeight);
    // The receiving stamp, typed over the scan.
    const Vec stamp{1120, 1180};
    canvas.pen({Rgb{0.7, 0.1, 0.1}, 2.5});
    canvas.polyline({stamp + direction(-6) * -10 + direction(84) * -14,
                     stamp + direction(-6) * 300 + direction(84) * -14,
                     stamp + direction(-6) * 300 + direction(84) * 86,
                     stamp + direction(-6) * -10 + direction(84) * 86},
                    true);
    canvas.fillColor(Rgb{0.7, 0.1, 0.1});
    canvas.text(stamp + direction(84) * 48, 30, "RECEIVED", -6, Font::HelveticaBold);
    canvas.text(stamp + direction(84) * 20, 14, "JAN 06 2025", -6, Font::HelveticaBold);
    canvas.text(stamp, 12, "FOR INFORMATION ONLY", -6, Font::HelveticaBold);
    canvas.fillColor(ink::kBlack);
}

} // namespace planset::example
