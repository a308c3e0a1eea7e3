// tieSheet: a sheet drawn at another scale carried onto the frame through the items shown
// both on it and on a frame sheet.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "site/model/site_steps.hpp"

namespace tessary {

namespace {

// The element at index ⌊n/2⌋ of the ascending values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Offset {
    double dx, dy;
};

} // namespace

std::optional<SheetTie> tieSheet(const std::vector<Item>& items, int page,
                                 const std::string& label, double sheetFeetPerInch,
                                 double frameFeetPerInch, const std::vector<int>& framePages) {
    const double c = sheetFeetPerInch, f = frameFeetPerInch;
    auto onFrame = [&](const Location& loc) {
        return std::find(framePages.begin(), framePages.end(), loc.page) != framePages.end();
    };
    std::vector<Offset> pairs;
    for (const Item& item : items) {
        auto here = std::find_if(item.locs.begin(), item.locs.end(),
                                 [&](const Location& loc) { return loc.page == page; });
        auto there = std::find_if(item.locs.begin(), item.locs.end(), onFrame);
        if (here == item.locs.end() || there == item.locs.end()) continue;
        Offset pair{there->inX * f - here->inX * c, there->inY * f - here->inY * c};
        // A position that is not a number would break the ordering the medians sort by.
        if (std::isfinite(pair.dx) && std::isfinite(pair.dy)) pairs.push_back(pair);
    }
    if (pairs.size() < 3) return std::nullopt;

    std::vector<double> dxs, dys;
    for (const Offset& p : pairs) {
        dxs.push_back(p.dx);
        dys.push_back(p.dy);
    }
    const double mdx = median(dxs), mdy = median(dys);
    const double reach = std::max(25.0, 0.25 * f);
    std::vector<Offset> kept;
    for (const Offset& p : pairs)
        if (std::hypot(p.dx - mdx, p.dy - mdy) <= reach) kept.push_back(p);
    if (kept.size() < 3) return std::nullopt;

    double sx = 0, sy = 0;
    for (const Offset& p : kept) {
        sx += p.dx;
        sy += p.dy;
    }
    const double dx = sx / static_cast<double>(kept.size());
    const double dy = sy / static_cast<double>(kept.size());
    std::vector<double> distances;
    for (const Offset& p : kept) distances.push_back(std::hypot(p.dx - dx, p.dy - dy));
    const double residual = median(distances);
    if (!(residual <= 0.2 * f)) return std::nullopt;

    const int points = static_cast<int>(kept.size());
    return SheetTie{label, c, dx, dy, points, residual,
                    fmt::format("{} items called out on both sheets", points)};
}

} // namespace tessary
