// What changed between two versions of a plan set: sheets, items, conflicts and totals, each
// entry with where it is on the newer sheet (and the older one where it is gone).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "result/takeoff.hpp"

namespace tessary {

// One of the two compared results, as the comparison names it.
struct ComparedSet {
    std::string name;
    std::string fileName;
    int sheets = 0;
    int items = 0;
    std::string finishedAt;
};

// A sheet in one version: its page (from 0) and the label every record refers to it by.
struct SheetSide {
    int page = 0;
    std::string label;
};

struct SheetChange {
    // "added", "removed", "revised", "unchanged", or "unchecked" when one side has no
    // fingerprint (a scan, or a result stored before sheets carried one).
    std::string change;
    std::string number;
    std::string title;
    std::optional<SheetSide> before, after;
};

// An item in one version: its number, quantity and first location.
struct ItemSide {
    int n = 0;
    double quantity = 0;
    bool quantityKnown = true;
    std::string unit;
    std::string status;
    Location loc;
};

struct ItemChange {
    std::string change; // "changed" (quantity, unit or known-ness), "new" or "gone"
    std::string category;
    std::string mark;
    std::string description;
    std::optional<ItemSide> before, after;
};

// A conflict in one version: its id and the first place it is read.
struct ConflictSide {
    std::string id;
    std::optional<Location> loc;
};

struct ConflictChange {
    std::string change; // "new", "resolved" or "open"
    std::string kind;
    std::string attribute;
    std::string subject;
    std::string headline;
    std::string severity;
    std::optional<ConflictSide> before, after;
};

// A category's total line before and after; `display` is empty on the side that does not show
// the category.
struct TotalChange {
    std::string category;
    std::string label;
    std::string before;
    std::string after;
    bool changed = false;
};

// How many entries of each kind of change.
struct ChangeCounts {
    int sheetsAdded = 0, sheetsRemoved = 0, sheetsRevised = 0, sheetsUnchecked = 0;
    int itemsChanged = 0, itemsNew = 0, itemsGone = 0;
    int conflictsNew = 0, conflictsResolved = 0, conflictsOpen = 0;
    int totalsChanged = 0;
};

struct Comparison {
    ComparedSet before, after;
    // "changes", "none" (nothing moved) or "different" (too few sheets match for the two to
    // be versions of one set).
    std::string verdict;
    // One sentence for the top of every view: "No changes", "These look like different
    // projects: 0 of 14 sheets match", or the counts of what changed.
    std::string headline;
    int matchedSheets = 0;
    ChangeCounts counts;
    std::vector<SheetChange> sheets;       // newer page order, then removed sheets
    std::vector<ItemChange> items;         // changes only, in category-table order
    std::vector<ConflictChange> conflicts; // new, resolved, then still open
    std::vector<TotalChange> totals;       // every category either side shows
    std::vector<std::string> notes;        // what the comparison could not check
};

// Compares `before` (the older version) with `after` (the newer). Sheets are matched by
// number, then by title, then (neither having either) by label; items by category, mark and
// description; conflicts by kind, attribute, subject and values.
Comparison compareVersions(const TakeoffResult& before, const TakeoffResult& after);

} // namespace tessary
