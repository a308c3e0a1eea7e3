// The "What this takeoff is sure of" panel: counts and the shortfalls to look at.
#include <algorithm>
#include <unordered_set>

#include "analysis/result_steps.hpp"

namespace tessary {

namespace {

// Only adds an "s", so it suits words with a regular plural: 1 gives "1 row", 0 gives "0 rows".
std::string plural(int n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

} // namespace

// Tallies the items in one pass, then turns each nonzero tally into a sentence in a fixed order.
// The tallies overlap: a VERIFY item in category "other" with no known quantity raises all three.
Truth buildTruth(const std::vector<Item>& items, const std::vector<Sheet>& sheets, int offSheet,
                 const std::vector<std::string>& uncounted) {
    Truth truth;
    truth.found = static_cast<int>(items.size());
    std::unordered_set<std::string> sheetsWithItems;
    for (const Item& item : items) {
        if (item.category == "other") ++truth.other;
        if (!item.quantityKnown) ++truth.unknown;
        if (item.status == "VERIFY") ++truth.verify;
        // An item spanning several sheets marks each of them as used. Sheets are matched by label
        // text, so item labels must equal `Sheet::label` exactly.
        sheetsWithItems.insert(item.sheets.begin(), item.sheets.end());
    }
    // The remainder after "other": 10 found with 3 in "other" leaves 7 categorized.
    truth.categorized = truth.found - truth.other;
    truth.offSheet = offSheet;
    for (const Sheet& sheet : sheets)
        if (!sheetsWithItems.contains(sheet.label)) truth.sheetsWithNoItems.push_back(sheet.label);

    if (truth.other != 0)
        truth.misses.push_back(plural(truth.other, "item") +
                               " could not be placed in a priced category \u2014 see Other");
    if (truth.unknown != 0)
        truth.misses.push_back(plural(truth.unknown, "row") +
                               " the plans give no quantity for \u2014 measure " +
                               (truth.unknown == 1 ? "it" : "them"));
    if (truth.verify != 0) truth.misses.push_back(plural(truth.verify, "row") + " marked VERIFY");
    if (truth.offSheet != 0)
        truth.misses.push_back(plural(truth.offSheet, "row") +
                               " with a coordinate that does not land on its sheet");
    if (!truth.sheetsWithNoItems.empty()) {
        std::string labels;
        for (const std::string& label : truth.sheetsWithNoItems)
            labels += (labels.empty() ? "" : ", ") + label;
        truth.misses.push_back(plural(static_cast<int>(truth.sheetsWithNoItems.size()), "sheet") +
                               " with nothing counted: " + labels);
    }
    // Added before `ok` is derived, so a single uncounted entry makes the result not ok even when
    // every tally is zero.
    truth.misses.insert(truth.misses.end(), uncounted.begin(), uncounted.end());
    truth.uncounted = uncounted;
    truth.ok = truth.misses.empty();
    return truth;
}

} // namespace tessary
