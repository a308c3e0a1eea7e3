// The comparison's steps, one kind of record each; compareVersions runs them in turn.
#pragma once

#include <vector>

#include "compare/comparison.hpp"

namespace tessary {

struct SheetMatching {
    std::vector<SheetChange> sheets;
    int matched = 0; // sheets paired up
    bool different = false;
};

// Pairs sheets by number, then by title. When fewer than half of the sheets with a number or
// title in the smaller such set pair up, the two sets are taken for different projects and
// nothing else is paired; otherwise the sheets with neither number nor title pair up by label
// ("Page 14" with "Page 14").
SheetMatching compareSheets(const std::vector<Sheet>& before, const std::vector<Sheet>& after);
std::vector<ItemChange> compareItems(const std::vector<Item>& before,
                                     const std::vector<Item>& after);
std::vector<ConflictChange> compareConflicts(const std::vector<Conflict>& before,
                                             const std::vector<Conflict>& after);
std::vector<TotalChange> compareTotals(const std::vector<CategoryTotal>& before,
                                       const std::vector<CategoryTotal>& after);

// The entries of each kind, counted.
ChangeCounts countChanges(const Comparison& comparison);
// "No changes", the different-projects sentence, or what changed, counted.
std::string changeHeadline(const Comparison& comparison);

} // namespace tessary
