#include "scan_samples.hpp"

#include "dense_random.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace planset::scanned {
namespace {

constexpr double kSheetInchesWide = 34;
constexpr double kSheetInchesHigh = 22;

// The sheet being drawn: inches from the top-left corner mapped onto samples.
class Sheet {
public:
    Sheet(std::string& samples, ScanSize size, int dpi)
        : samples_(samples), size_(size), dpi_(dpi) {}

    int px(double inches) const { return static_cast<int>(std::lround(inches * dpi_)); }

    // Ink over the rectangle (inches): each sample keeps the darker of itself and `ink`.
    void fill(double x0, double y0, double x1, double y1, unsigned char ink) {
        fillPixels(px(x0), px(y0), std::max(px(x1), px(x0) + 1), std::max(px(y1), px(y0) + 1), ink);
    }

    void hLine(double x0, double x1, double y, double weight, unsigned char ink) {
        fill(x0, y - weight / 2, x1, y + weight / 2, ink);
    }
    void vLine(double x, double y0, double y1, double weight, unsigned char ink) {
        fill(x - weight / 2, y0, x + weight / 2, y1, ink);
    }
    void box(double x0, double y0, double x1, double y1, double weight, unsigned char ink) {
        hLine(x0, x1, y0, weight, ink);
        hLine(x0, x1, y1, weight, ink);
        vLine(x0, y0, y1, weight, ink);
        vLine(x1, y0, y1, weight, ink);
    }

    // A straight stroke in any direction, `weight` samples wide.
    void stroke(double x0, double y0, double x1, double y1, int weight, unsigned char ink) {
        const int ax = px(x0), ay = px(y0), bx = px(x1), by = px(y1);
        const int steps = std::max({std::abs(bx - ax), std::abs(by - ay), 1});
        for (int i = 0; i <= steps; ++i) {
            const int x = ax + (bx - ax) * i / steps, y = ay + (by - ay) * i / steps;
            fillPixels(x, y, x + weight, y + weight, ink);
        }
    }

private:
    void fillPixels(int x0, int y0, int x1, int y1, unsigned char ink) {
        x0 = std::clamp(x0, 0, size_.pixelsWide);
        x1 = std::clamp(x1, 0, size_.pixelsWide);
        y0 = std::clamp(y0, 0, size_.pixelsHigh);
        y1 = std::clamp(y1, 0, size_.pixelsHigh);
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<unsigned char*>(samples_.data()) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.pixelsWide);
            for (int x = x0; x < x1; ++x)
                row[x] = std::min(row[x], ink);
        }
    }

    std::string& samples_;
    ScanSize size_;
    int dpi_;
};

// Paper: a tone that drifts slowly across the sheet, and a little grain in every sample.
void paper(std::string& samples, ScanSize size, dense::Random& random) {
    const int base = random.between(228, 242);
    std::vector<int> columnTone(static_cast<std::size_t>(size.pixelsWide));
    const double phase = random.uniform(0, 6.28);
    for (int x = 0; x < size.pixelsWide; ++x)
        columnTone[static_cast<std::size_t>(x)] =
            static_cast<int>(std::lround(4 * std::sin(phase + 5.0 * x / size.pixelsWide)));
    std::uint32_t grain = static_cast<std::uint32_t>(random.next()) | 1u;
    auto* out = reinterpret_cast<unsigned char*>(samples.data());
    for (int y = 0; y < size.pixelsHigh; ++y) {
        const int rowTone =
            base + static_cast<int>(std::lround(3 * std::cos(phase + 3.0 * y / size.pixelsHigh)));
        for (int x = 0; x < size.pixelsWide; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const int v = rowTone + columnTone[static_cast<std::size_t>(x)] +
                          static_cast<int>(grain >> 29) - 3;
            *out++ = static_cast<unsigned char>(std::clamp(v, 0, 255));
        }
    }
}

// One letter: a few of a letter's strokes in a cell `w` × `h` inches.
void letter(Sheet& sheet, double x, double y, double w, double h, int weight, unsigned char ink,
            dense::Random& random) {
    const auto shape = random.next();
    const double mid = y + h / 2, bottom = y + h;
    if (shape & 1) sheet.stroke(x, y, x, bottom, weight, ink);
    if (shape & 2) sheet.stroke(x + w, y, x + w, bottom, weight, ink);
    if (shape & 4) sheet.stroke(x, y, x + w, y, weight, ink);
    if (shape & 8) sheet.stroke(x, mid, x + w, mid, weight, ink);
    if (shape & 16) sheet.stroke(x, bottom, x + w, bottom, weight, ink);
    if ((shape & 96) == 96) sheet.stroke(x, bottom, x + w, y, weight, ink);
    if ((shape & 0x180) == 0x180) sheet.stroke(x, y, x + w / 2, bottom, weight, ink);
}

// A line of lettering `width` inches long at most, letters `height` inches tall.
void lettering(Sheet& sheet, double x, double y, double width, double height,
               dense::Random& random) {
    const double w = height * 0.65, advance = height * 0.9;
    const int weight = std::max(1, sheet.px(height * 0.12));
    const unsigned char ink = static_cast<unsigned char>(random.between(35, 80));
    const double end = x + width;
    while (x + advance < end) {
        const int letters = random.between(2, 9);
        for (int i = 0; i < letters && x + advance < end; ++i, x += advance)
            letter(sheet, x, y, w, height, weight, ink, random);
        x += advance;
    }
}

void borderAndTitleBlock(Sheet& sheet, dense::Random& random) {
    sheet.box(0.5, 0.5, kSheetInchesWide - 0.5, kSheetInchesHigh - 0.5, 0.03, 30);
    const double left = kSheetInchesWide - 3.2, right = kSheetInchesWide - 0.5;
    sheet.vLine(left, 0.5, kSheetInchesHigh - 0.5, 0.025, 30);
    for (double y = 1.6; y < kSheetInchesHigh - 3; y += random.uniform(1.2, 2.4)) {
        sheet.hLine(left, right, y, 0.015, 40);
        for (int line = 0; line < 3; ++line)
            lettering(sheet, left + 0.15, y + 0.2 + 0.22 * line, 2.2, 0.1, random);
    }
    // The sheet number, large, in the bottom box.
    sheet.hLine(left, right, kSheetInchesHigh - 2.4, 0.02, 30);
    lettering(sheet, left + 0.3, kSheetInchesHigh - 1.7, 1.8, 0.5, random);
}

// Rooms and walls over the plan area, with room names and dimension strings.
void plan(Sheet& sheet, dense::Random& random) {
    const double x0 = 1.0, y0 = 1.0, x1 = 22.0, y1 = 20.5;
    const int rooms = random.between(25, 45);
    for (int i = 0; i < rooms; ++i) {
        const double w = random.uniform(1.5, 5.5), h = random.uniform(1.2, 4.5);
        const double x = random.uniform(x0, x1 - w), y = random.uniform(y0, y1 - h);
        const double wall = random.uniform(0.03, 0.07);
        sheet.box(x, y, x + w, y + h, wall, static_cast<unsigned char>(random.between(20, 70)));
        lettering(sheet, x + 0.2, y + h / 2, std::min(w - 0.4, 1.6), 0.12, random);
    }
    const int lines = random.between(30, 60);
    for (int i = 0; i < lines; ++i) {
        const double ax = random.uniform(x0, x1), ay = random.uniform(y0, y1);
        const double bx = std::clamp(ax + random.uniform(-6, 6), x0, x1);
        const double by = std::clamp(ay + random.uniform(-6, 6), y0, y1);
        sheet.stroke(ax, ay, bx, by, random.between(1, 3),
                     static_cast<unsigned char>(random.between(40, 110)));
    }
    for (int i = 0; i < 12; ++i) {
        const double y = random.uniform(y0, y1), a = random.uniform(x0, x1 - 4);
        const double b = a + random.uniform(2, 4);
        sheet.hLine(a, b, y, 0.01, 60);
        sheet.vLine(a, y - 0.1, y + 0.1, 0.01, 60);
        sheet.vLine(b, y - 0.1, y + 0.1, 0.01, 60);
        lettering(sheet, (a + b) / 2 - 0.4, y - 0.2, 0.8, 0.09, random);
    }
}

// Numbered general notes down the column between the plan and the title block.
void notes(Sheet& sheet, dense::Random& random) {
    const double x = 23.0, width = 7.2;
    double y = 1.2;
    lettering(sheet, x, y, 2.5, 0.18, random);
    y += 0.5;
    const int lines = random.between(40, 75);
    for (int i = 0; i < lines && y < kSheetInchesHigh - 1.2; ++i, y += 0.22)
        lettering(sheet, x + (i % 4 == 0 ? 0 : 0.3), y, width * random.uniform(0.5, 1), 0.1,
                  random);
}

} // namespace

ScanSize scanSize(int dpi) {
    return {static_cast<int>(kSheetInchesWide * dpi), static_cast<int>(kSheetInchesHigh * dpi)};
}

void drawScan(std::string& samples, ScanSize size, int dpi, std::uint64_t seed) {
    dense::Random random(seed);
    samples.resize(static_cast<std::size_t>(size.pixelsWide) *
                   static_cast<std::size_t>(size.pixelsHigh));
    paper(samples, size, random);
    Sheet sheet(samples, size, dpi);
    borderAndTitleBlock(sheet, random);
    plan(sheet, random);
    notes(sheet, random);
}

} // namespace planset::scanned
