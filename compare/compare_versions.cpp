// The comparison of two versions: each kind of record compared in turn, then counted and
// summed up in one sentence.
#include <fmt/format.h>

#include "compare/compare_steps.hpp"

namespace tessary {

namespace {

ComparedSet describe(const TakeoffResult& r) {
    return {r.planSet.name, r.planSet.fileName, static_cast<int>(r.sheets.size()),
            static_cast<int>(r.items.size()), r.finishedAt};
}

std::string counted(int n, const char* one, const char* many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

// The sheets whose revisions could not be checked, as one note.
std::vector<std::string> uncheckedNotes(const std::vector<SheetChange>& sheets) {
    std::string labels;
    int n = 0;
    for (const SheetChange& s : sheets)
        if (s.change == "unchecked") {
            labels += (n++ ? ", " : "") + s.after->label;
        }
    if (n == 0) return {};
    return {fmt::format("{} not checked for revisions (a scan has no text to compare, and a "
                        "version stored before sheets were fingerprinted has no fingerprint): {}.",
                        n == 1 ? "1 sheet was" : fmt::format("{} sheets were", n), labels)};
}

} // namespace

ChangeCounts countChanges(const Comparison& c) {
    ChangeCounts n;
    for (const SheetChange& s : c.sheets) {
        n.sheetsAdded += s.change == "added";
        n.sheetsRemoved += s.change == "removed";
        n.sheetsRevised += s.change == "revised";
        n.sheetsUnchecked += s.change == "unchecked";
    }
    for (const ItemChange& i : c.items) {
        n.itemsChanged += i.change == "changed";
        n.itemsNew += i.change == "new";
        n.itemsGone += i.change == "gone";
    }
    for (const ConflictChange& k : c.conflicts) {
        n.conflictsNew += k.change == "new";
        n.conflictsResolved += k.change == "resolved";
        n.conflictsOpen += k.change == "open";
    }
    for (const TotalChange& t : c.totals)
        n.totalsChanged += t.changed;
    return n;
}

std::string changeHeadline(const Comparison& c) {
    if (c.verdict == "different")
        return fmt::format("These look like different projects: {} of {} sheets match",
                           c.matchedSheets, c.after.sheets);
    const ChangeCounts& n = c.counts;
    std::vector<std::string> parts;
    const auto add = [&](int count, const char* one, const char* many) {
        if (count > 0) parts.push_back(counted(count, one, many));
    };
    add(n.sheetsAdded, "sheet added", "sheets added");
    add(n.sheetsRemoved, "sheet removed", "sheets removed");
    add(n.sheetsRevised, "sheet revised", "sheets revised");
    add(n.itemsChanged, "count changed", "counts changed");
    add(n.itemsNew, "new item", "new items");
    add(n.itemsGone, "item gone", "items gone");
    add(n.conflictsNew, "new conflict", "new conflicts");
    add(n.conflictsResolved, "conflict resolved", "conflicts resolved");
    if (parts.empty()) return "No changes";
    std::string out = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        out += ", " + parts[i];
    return out;
}

Comparison compareVersions(const TakeoffResult& before, const TakeoffResult& after) {
    Comparison c;
    c.before = describe(before);
    c.after = describe(after);
    SheetMatching sheets = compareSheets(before.sheets, after.sheets);
    c.sheets = std::move(sheets.sheets);
    c.matchedSheets = sheets.matched;
    c.items = compareItems(before.items, after.items);
    c.conflicts = compareConflicts(before.conflicts, after.conflicts);
    c.totals = compareTotals(before.totals, after.totals);
    c.notes = uncheckedNotes(c.sheets);
    c.counts = countChanges(c);
    c.verdict = sheets.different ? "different" : "changes";
    c.headline = changeHeadline(c);
    if (c.verdict == "changes" && c.headline == "No changes") c.verdict = "none";
    return c;
}

} // namespace tessary
