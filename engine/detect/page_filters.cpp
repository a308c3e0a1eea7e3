#include "detect/page_filters.hpp"

#include <fmt/format.h>

#include "common/numbers.hpp"
#include "common/regex.hpp"
#include "common/text.hpp"

namespace tessary {

namespace {

// A legend box reaches this far from its caption's top-left corner, in page units.
constexpr double kLegendLeft = 12, kLegendRight = 430, kLegendAbove = 4, kLegendBelow = 420;
constexpr int kBoilerplatePages = 3;
constexpr double kTitleBandShare = 0.9;

std::string boilerKey(const TextLine& line) {
    return fmt::format("{}|{}|{}", roundHalfUp(line.x / 4), roundHalfUp(line.y / 4), line.text);
}

bool isLegendCaption(const TextLine& line) {
    static const Regex caption(R"(^([A-Z][A-Z .&\/-]{0,24}\s)?(LEGEND|KEY)\s*:?$)", "i");
    return caption.test(trim(line.text));
}

ViewPoint centreInView(const PageModel& page, const TextLine& line) {
    return toView(page, (line.x0 + line.x1) / 2, (line.y0 + line.y1) / 2);
}

} // namespace

PageFilters::PageFilters(const std::vector<PageModel>& pages) {
    std::unordered_map<std::string, std::size_t> lastPageOfKey;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PageModel& page = pages[p];
        Legends legends;
        std::vector<double> tops;
        for (const TextLine& line : page.lines) {
            std::string key = boilerKey(line);
            auto [last, fresh] = lastPageOfKey.try_emplace(key, p);
            if (fresh || last->second != p) {
                last->second = p;
                ++pagesWithKey_[key];
            }
            if (isLegendCaption(line)) {
                ViewPoint corner = toView(page, line.x0, line.y1);
                legends.boxes.push_back({corner.vx - kLegendLeft, corner.vx + kLegendRight,
                                         corner.vy - kLegendAbove, corner.vy + kLegendBelow});
                tops.push_back(legends.boxes.back().top);
            }
        }
        if (!legends.boxes.empty()) {
            legends.byTop = YIndex(tops);
            legendsByPage_[page.page] = std::move(legends);
        }
    }
}

bool PageFilters::boiler(const TextLine& line) const {
    auto it = pagesWithKey_.find(boilerKey(line));
    return it != pagesWithKey_.end() && it->second >= kBoilerplatePages;
}

bool PageFilters::inLegend(const PageModel& page, const TextLine& line) const {
    auto it = legendsByPage_.find(page.page);
    if (it == legendsByPage_.end()) return false;
    const Legends& legends = it->second;
    ViewPoint c = centreInView(page, line);
    auto holds = [&](int i) {
        const ViewRect& box = legends.boxes[static_cast<std::size_t>(i)];
        return c.vx >= box.left && c.vx <= box.right && c.vy >= box.top && c.vy <= box.bottom;
    };
    return !legends.byTop.between(c.vy - kLegendAbove - kLegendBelow, c.vy, holds).empty();
}

bool PageFilters::inTitleBand(const PageModel& page, const TextLine& line) const {
    ViewPoint c = centreInView(page, line);
    return c.vx > kTitleBandShare * c.vw;
}

PageFilters pageFilters(const std::vector<PageModel>& pages) {
    return PageFilters(pages);
}

} // namespace tessary
