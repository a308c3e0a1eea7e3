#include "detect/page_filters.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>

#include "common/numbers.hpp"
#include "common/regex.hpp"
#include "common/text.hpp"

namespace tessary {

namespace {

// A legend box reaches this far from its caption's top-left corner, in page units.
constexpr double kLegendLeft = 12, kLegendRight = 430, kLegendAbove = 4, kLegendBelow = 420;
constexpr int kBoilerplatePages = 3;
constexpr double kTitleBandShare = 0.9;

// A caption must hold LEGEND or KEY (any case); most lines do not, and skip the pattern.
bool mentionsLegendWord(std::string_view text) {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        char c = static_cast<char>(text[i] & ~0x20);
        if (c != 'K' && c != 'L') continue;
        std::string_view rest = text.substr(i);
        auto startsWith = [&](std::string_view word) {
            if (rest.size() < word.size()) return false;
            for (std::size_t k = 0; k < word.size(); ++k)
                if (static_cast<char>(rest[k] & ~0x20) != word[k]) return false;
            return true;
        };
        if (startsWith("KEY") || startsWith("LEGEND")) return true;
    }
    return false;
}

bool isLegendCaption(const TextLine& line) {
    static const Regex caption(R"(^([A-Z][A-Z .&\/-]{0,24}\s)?(LEGEND|KEY)\s*:?$)", "i");
    return mentionsLegendWord(line.text) && caption.test(line.text);  // texts are trimmed
}

ViewPoint centreInView(const PageModel& page, const TextLine& line) {
    return toView(page, (line.x0 + line.x1) / 2, (line.y0 + line.y1) / 2);
}

} // namespace

// The text is hashed once; the spot's coordinates are mixed in by their bits (cheaper than
// hashing their bytes; -0 was already made 0, so equal spots have equal bits).
std::size_t PageFilters::SpotHash::operator()(const SpotKey& k) const {
    std::size_t h = std::hash<std::string_view>()(k.text);
    const auto mix = [&h](double v) {
        const auto bits = static_cast<std::size_t>(std::bit_cast<std::uint64_t>(v));
        h ^= bits * 0x9e3779b97f4a7c15ULL + 0x7f4a7c15ULL + (h << 6) + (h >> 2);
    };
    mix(k.x);
    mix(k.y);
    return h;
}

// Adding 0.0 turns -0 into 0, so both read as the same spot.
PageFilters::SpotKey PageFilters::spotOf(const TextLine& line) {
    return {roundHalfUp(line.x / 4) + 0.0, roundHalfUp(line.y / 4) + 0.0, line.text};
}

PageFilters::PageFilters(const std::vector<PageModel>& pages) {
    // Every line's spot by its hash, sorted, so equal spots sit together: counting the pages of
    // each spot is then one pass, without a hash table of every line of the set.
    struct SpotRef {
        std::size_t hash;
        std::uint32_t page, line;
    };
    std::vector<SpotRef> refs;
    std::size_t lineCount = 0;
    for (const PageModel& page : pages) lineCount += page.lines.size();
    refs.reserve(lineCount);
    std::vector<std::vector<bool>> boilerLines(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PageModel& page = pages[p];
        boilerLines[p].resize(page.lines.size());
        Legends legends;
        std::vector<double> tops;
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            const TextLine& line = page.lines[i];
            refs.push_back({SpotHash()(spotOf(line)), static_cast<std::uint32_t>(p),
                            static_cast<std::uint32_t>(i)});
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
    std::sort(refs.begin(), refs.end(), [](const SpotRef& a, const SpotRef& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.page < b.page;
    });
    struct Counted {
        SpotKey key;
        SpotCount count;
    };
    std::vector<Counted> group;  // distinct spots sharing one hash (almost always one)
    std::vector<std::size_t> spotOfRef; // each of the hash's refs: its spot's place in group
    for (std::size_t first = 0, end = 0; first < refs.size(); first = end) {
        std::size_t pagesOfHash = 1;
        for (end = first + 1; end < refs.size() && refs[end].hash == refs[first].hash; ++end)
            if (refs[end].page != refs[end - 1].page) ++pagesOfHash;
        // A spot is on no more pages than its hash: most hashes are never looked at closer.
        if (pagesOfHash < kBoilerplatePages) continue;
        group.clear();
        spotOfRef.clear();
        for (std::size_t r = first; r < end; ++r) {
            SpotKey key = spotOf(pages[refs[r].page].lines[refs[r].line]);
            auto it = std::find_if(group.begin(), group.end(),
                                   [&](const Counted& c) { return c.key == key; });
            if (it == group.end()) {
                group.push_back({key, {1, refs[r].page}});
                it = std::prev(group.end());
            } else if (it->count.lastPage != refs[r].page) {
                it->count.lastPage = refs[r].page;
                ++it->count.pages;
            }
            spotOfRef.push_back(static_cast<std::size_t>(it - group.begin()));
        }
        for (const Counted& c : group)
            if (c.count.pages >= kBoilerplatePages) boilerSpots_.insert(c.key);
        for (std::size_t r = first; r < end; ++r)
            if (group[spotOfRef[r - first]].count.pages >= kBoilerplatePages)
                boilerLines[refs[r].page][refs[r].line] = true;
    }
    for (std::size_t p = 0; p < pages.size(); ++p)
        if (!pages[p].lines.empty())
            linesByAddress_.push_back(
                {pages[p].lines.data(), pages[p].lines.size(), std::move(boilerLines[p])});
    std::sort(linesByAddress_.begin(), linesByAddress_.end(),
              [](const PageLines& a, const PageLines& b) {
                  return std::less<const TextLine*>()(a.first, b.first);
              });
}

const PageFilters::PageLines* PageFilters::pageLinesOf(const TextLine& line) const {
    const std::less<const TextLine*> before;
    auto after = std::upper_bound(linesByAddress_.begin(), linesByAddress_.end(), &line,
                                  [&](const TextLine* address, const PageLines& page) {
                                      return before(address, page.first);
                                  });
    if (after == linesByAddress_.begin()) return nullptr;
    const PageLines& page = *std::prev(after);
    return before(&line, page.first + page.count) ? &page : nullptr;
}

bool PageFilters::boiler(const TextLine& line) const {
    if (const PageLines* page = pageLinesOf(line))
        return page->boiler[static_cast<std::size_t>(&line - page->first)];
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
