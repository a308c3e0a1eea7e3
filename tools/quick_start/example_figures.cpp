#include "example_figures.hpp"

#include <algorithm>

namespace tessary::quickstart {

ExampleFigures exampleFigures(const TakeoffResult& result) {
    ExampleFigures figures;
    figures.sheets = result.sheets.size();
    figures.items = result.items.size();
    figures.conflicts = result.conflicts.size();
    figures.toVerify = static_cast<std::size_t>(
        std::count_if(result.items.begin(), result.items.end(),
                      [](const Item& item) { return item.status == "VERIFY"; }));
    if (!result.conflicts.empty()) {
        figures.firstConflictId = result.conflicts.front().id;
        figures.firstConflictHeadline = result.conflicts.front().headline;
    }
    return figures;
}

} // namespace tessary::quickstart
