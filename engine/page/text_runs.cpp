// Text items to placed runs, and the box a run of text occupies.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "page/page_model.hpp"
#include "page/text_cleanup.hpp"

namespace tessary {

namespace {

bool isAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool isBlank(const std::string& s) {
    return s.empty() || (s.size() == 1 && s[0] == ' ');
}

double firstNonZero(double a, double b, double c) {
    if (a != 0) return a;
    if (b != 0) return b;
    if (c != 0) return c;
    return 1;
}

} // namespace

std::vector<TextRun> makeRuns(std::vector<pdf::TextItem> items) {
    std::vector<TextRun> runs;
    runs.reserve(items.size());
    for (pdf::TextItem& item : items) {
        // Most items are plain ASCII, which has no other spaces to normalise: taken as they are.
        std::string text = std::move(item.str);
        if (!isAscii(text)) text = normalizeSpaces(text);
        collapseInPlace(text);
        if (isBlank(text)) continue;
        auto [a, b, c, d, e, f] = item.matrix;
        TextRun run;
        run.x = e;
        run.y = f;
        run.size = firstNonZero(std::hypot(c, d), std::hypot(a, b), item.height);
        run.angle = round1(std::atan2(b, a) * 180 / std::numbers::pi);
        run.w = item.width != 0 ? item.width
                                : static_cast<double>(codePointLength(text)) * run.size * 0.55;
        // Malformed numbers would poison sorting and boxes; such an item places nothing.
        if (!std::isfinite(run.x) || !std::isfinite(run.y) || !std::isfinite(run.size) ||
            !std::isfinite(run.angle) || !std::isfinite(run.w))
            continue;
        run.text = std::move(text);
        runs.push_back(std::move(run));
    }
    return runs;
}

Box runBox(double x, double y, double w, double size, double angle) {
    double radians = angle * std::numbers::pi / 180;
    double dx = std::cos(radians), dy = std::sin(radians);
    double nx = -dy, ny = dx;
    double below = 0.22 * size, above = 0.85 * size;
    const double xs[4] = {x - below * nx, x + w * dx - below * nx, x + above * nx,
                          x + w * dx + above * nx};
    const double ys[4] = {y - below * ny, y + w * dy - below * ny, y + above * ny,
                          y + w * dy + above * ny};
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
            *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
}

} // namespace tessary
