// Tests the detectors share to pass over text that is not drawing content: boilerplate
// repeated on every sheet, legend boxes, and the title band along the right edge.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "detect/y_index.hpp"
#include "page/page_model.hpp"

namespace tessary {

class PageFilters {
public:
    explicit PageFilters(const std::vector<PageModel>& pages);

    // The line's text stands at the same spot on three or more pages.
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
    std::unordered_map<std::string, int> pagesWithKey_;
    std::unordered_map<int, Legends> legendsByPage_;
};

PageFilters pageFilters(const std::vector<PageModel>& pages);

} // namespace tessary
