#include "detect/page_filters.hpp"

#include "common/numbers.hpp"
#include "common/regex.hpp"
#include "common/text.hpp"

namespace tessary {

namespace {

// A legend box reaches this far from its caption's top-left corner, in page units.
constexpr double kLegendLeft = 12, kLegendRight = 430, kLegendAbove = 4, kLegendBelow = 420;
constexpr int kBoilerplatePages = 3;
constexpr double kTitleBandShare = 0.9;

bool isLegendCaption(const TextLine& line) {
    static const Regex caption(R"(^([A-Z][A-Z .&\/-]{0,24}\s)?(LEGEND|KEY)\s*:?$)", "i");
    return caption.test(line.text);  // line texts are already trimmed
}

ViewPoint centreInView(const PageModel& page, const TextLine& line) {
    return toView(page, (line.x0 + line.x1) / 2, (line.y0 + line.y1) / 2);
}

} // namespace

std::size_t PageFilters::SpotHash::operator()(const SpotKey& k) const {
    std::size_t h = std::hash<std::string_view>()(k.text);
    h ^= std::hash<double>()(k.x) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<double>()(k.y) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// Adding 0.0 turns -0 into 0, so both read as the same spot.
PageFilters::SpotKey PageFilters::spotOf(const TextLine& line) {
    return {roundHalfUp(line.x / 4) + 0.0, roundHalfUp(line.y / 4) + 0.0, line.text};
}

PageFilters::PageFilters(const std::vector<PageModel>& pages) {
    std::unordered_map<SpotKey, SpotCount, SpotHash> pagesWithKey;
    std::size_t lines = 0;
    for (const PageModel& page : pages) lines += page.lines.size();
    pagesWithKey.reserve(lines);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PageModel& page = pages[p];
        Legends legends;
        std::vector<double> tops;
        for (const TextLine& line : page.lines) {
            auto [spot, fresh] = pagesWithKey.try_emplace(spotOf(line));
            if (fresh || spot->second.lastPage != p) {
                spot->second.lastPage = p;
                ++spot->second.pages;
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
    for (const auto& [spot, count] : pagesWithKey)
        if (count.pages >= kBoilerplatePages) boilerSpots_.insert(spot);
}

bool PageFilters::boiler(const TextLine& line) const {
    return boilerSpots_.count(spotOf(line)) > 0;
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
