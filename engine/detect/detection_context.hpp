// What every detector step looks things up in: the pages, each page's sheet, the page
// filters, the set's families, and per page an index of its lines by origin y.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "detect/page_filters.hpp"
#include "detect/y_index.hpp"
#include "page/page_model.hpp"
#include "result/takeoff.hpp"

namespace tessary {

class DetectionContext {
public:
    // Both lists must outlive the context.
    DetectionContext(const std::vector<PageModel>& pages, const std::vector<Sheet>& sheets);

    const std::vector<PageModel>& pages() const { return pages_; }
    const std::vector<Sheet>& sheets() const { return sheets_; }
    // The sheet of the page at position p of pages(); a "Page {n}" stand-in when the set has
    // no sheet record for it.
    const Sheet& sheetAt(std::size_t p) const { return sheetOfPage_[p]; }
    // The same by page index (the `page` of a Page model or Location); nullptr for a page
    // that is not in the set.
    const Sheet* sheetOfPage(int pageIndex) const;
    const PageFilters& filters() const { return filters_; }
    const std::set<std::string>& families() const { return families_; }

    // Lines of page p whose origin y lies in [lo, hi] and that `keep` accepts, in page line
    // order (see YIndex::between).
    template <typename Keep>
    std::vector<int> linesWithOriginY(std::size_t p, double lo, double hi, Keep keep) const {
        return linesByOrigin_[p].between(lo, hi, keep);
    }
    // The same, for lines whose origin x also lies in [xLo, xHi].
    template <typename Keep>
    std::vector<int> linesWithOrigin(std::size_t p, double lo, double hi, double xLo, double xHi,
                                     Keep keep) const {
        return linesByOrigin_[p].within(lo, hi, xLo, xHi, keep);
    }
    // The block holding line i of page p, or nullptr.
    const TextBlock* blockOf(std::size_t p, std::size_t i) const;
    // The text of that block, or the line's own text when it has none.
    const std::string& blockTextOf(std::size_t p, std::size_t i) const;

private:
    const std::vector<PageModel>& pages_;
    const std::vector<Sheet>& sheets_;
    std::vector<Sheet> sheetOfPage_;
    std::unordered_map<int, std::size_t> positionOfPage_;
    std::vector<YIndex> linesByOrigin_;
    PageFilters filters_;
    std::set<std::string> families_;
};

} // namespace tessary
