// Tests the detectors share to pass over text that is not drawing content: boilerplate
// repeated on every sheet, legend boxes, and the title band along the right edge.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "detect/y_index.hpp"
#include "page/page_model.hpp"

namespace tessary {

// Holds views of the pages' line texts: the pages must outlive their filters.
class PageFilters {
public:
    explicit PageFilters(const std::vector<PageModel>& pages);

    // The line's text stands at the same spot on three or more pages. Answered from a flag for
    // the pages' own lines, by spot for a copy.
    bool boiler(const TextLine& line) const;
    // The line's centre lies inside a legend box of its page.
    bool inLegend(const PageModel& page, const TextLine& line) const;
    // The line's centre lies in the right tenth of the sheet as displayed.
    bool inTitleBand(const PageModel& page, const TextLine& line) const;

private:
    struct ViewRect {
        double left, right, top, bottom;
    };
    struct Legends {
        std::vector<ViewRect> boxes;
        YIndex byTop;
    };
    // A line's spot (x and y in steps of 4 units) and its text.
    struct SpotKey {
        double x, y;
        std::string_view text;
        bool operator==(const SpotKey&) const = default;
    };
    struct SpotHash {
        std::size_t operator()(const SpotKey& k) const;
    };
    struct SpotCount {
        int pages = 0;
        std::size_t lastPage = 0;
    };
    static SpotKey spotOf(const TextLine& line);
    // One page's lines by address, with a flag for each line that is boilerplate.
    struct PageLines {
        const TextLine* first;
        std::size_t count;
        std::vector<bool> boiler;
    };
    const PageLines* pageLinesOf(const TextLine& line) const;
    // Only the spots repeated on enough pages: small, so look-ups stay in cache.
    std::unordered_set<SpotKey, SpotHash> boilerSpots_;
    std::vector<PageLines> linesByAddress_; // sorted by first
    std::unordered_map<int, Legends> legendsByPage_;
};

PageFilters pageFilters(const std::vector<PageModel>& pages);

} // namespace tessary
