/*
 * Turns a finished comparison into Markdown text by collecting lines and joining them at the end.
 * Small helpers name a sheet, an item or a conflict's place; the entry builders turn each list of
 * changes into bullets; and a shared section writer puts a heading over them. Nothing is compared
 * here: the verdict, the change words and the flags on the comparison decide what is printed. The
 * change word also decides which side, older or newer, may be dereferenced.
 */
#include "deliverables/changes/changes_markdown.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "common/numbers.hpp"
#include "deliverables/brand.hpp"
#include "deliverables/report_date.hpp"

namespace tessary {

namespace {

using Lines = std::vector<std::string>;

// The newer label wins when both sides exist. With no newer side the older one is dereferenced
// unchecked, so a sheet change must carry at least one of them.
std::string sheetName(const SheetChange& s) {
    const std::string label = s.after ? s.after->label : s.before->label;
    return s.title.empty() ? label : label + " " + s.title;
}

std::string itemName(const ItemChange& i) {
    return i.mark.empty() ? i.description : i.mark + " " + i.description;
}

std::string setLine(const ComparedSet& set, std::chrono::system_clock::time_point now) {
    return fmt::format("{} ({} sheets, {} items, read {})", set.fileName, set.sheets, set.items,
                       mediumDateShortTime(finishedTime(set.finishedAt, now)));
}

// A section without entries leaves no heading behind, so callers pass their lists without testing
// them. The closing blank line separates it from whatever follows.
void section(Lines& lines, const std::string& heading, const Lines& entries) {
    if (entries.empty()) return;
    lines.push_back("## " + heading);
    lines.emplace_back();
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.emplace_back();
}

// The list is scanned once per kind, so bullets come out grouped as added, removed, revised, then
// not checked, while sheets within a group keep the comparison's order. Unchanged sheets share one
// last bullet, such as "- Unchanged: 2 sheets (A1, A2)".
Lines sheetEntries(const Comparison& c) {
    Lines out;
    std::vector<std::string> unchanged;
    for (const char* change : {"added", "removed", "revised", "unchecked"})
        for (const SheetChange& s : c.sheets)
            if (s.change == change) {
                const std::string word = s.change == "unchecked" ? "Not checked"
                                         : s.change == "added"   ? "Added"
                                         : s.change == "removed" ? "Removed"
                                                                 : "Revised";
                out.push_back(fmt::format("- {}: {}", word, sheetName(s)));
            }
    for (const SheetChange& s : c.sheets)
        if (s.change == "unchanged") unchanged.push_back(s.after->label);
    if (!unchanged.empty())
        out.push_back(fmt::format("- Unchanged: {} ({})",
                                  unchanged.size() == 1
                                      ? std::string("1 sheet")
                                      : fmt::format("{} sheets", unchanged.size()),
                                  fmt::join(unchanged, ", ")));
    return out;
}

// A "changed" item needs both sides and a "new" one the newer side. Whatever else arrives is
// written as gone and needs the older side, so another change word would need its own branch.
Lines itemEntries(const Comparison& c) {
    Lines out;
    for (const ItemChange& i : c.items) {
        if (i.change == "changed")
            out.push_back(fmt::format("- Changed: {} — {} → {} (#{}, {})", itemName(i),
                                      countText(*i.before), countText(*i.after), i.after->n,
                                      formatLocation(i.after->loc)));
        else if (i.change == "new")
            out.push_back(fmt::format("- New: {} — {} (#{}, {})", itemName(i), countText(*i.after),
                                      i.after->n, formatLocation(i.after->loc)));
        else
            out.push_back(fmt::format("- Gone: {} — was {} (#{} of the older set, {})", itemName(i),
                                      countText(*i.before), i.before->n,
                                      formatLocation(i.before->loc)));
    }
    return out;
}

// A conflict side may have no location; its id then stands alone, without a comma.
std::string conflictWhere(const ConflictSide& side) {
    return side.loc ? fmt::format("{}, {}", side.id, formatLocation(*side.loc)) : side.id;
}

Lines conflictEntries(const Comparison& c) {
    Lines out;
    for (const ConflictChange& k : c.conflicts) {
        // Resolved conflicts are read from the older side, new and still open ones from the newer
        // side, so the id shown belongs to that set.
        if (k.change == "new")
            out.push_back(fmt::format("- New: {} ({})", k.headline, conflictWhere(*k.after)));
        else if (k.change == "resolved")
            out.push_back(
                fmt::format("- Resolved: {} (was {})", k.headline, conflictWhere(*k.before)));
        else
            out.push_back(
                fmt::format("- Still open: {} ({})", k.headline, conflictWhere(*k.after)));
    }
    return out;
}

Lines totalEntries(const Comparison& c) {
    Lines out;
    // Totals that did not change are left out. A text missing on one side reads "not shown", so
    // the arrow has words at both ends.
    for (const TotalChange& t : c.totals)
        if (t.changed)
            out.push_back(fmt::format("- {}: {} → {}", t.label,
                                      t.before.empty() ? "not shown" : t.before,
                                      t.after.empty() ? "not shown" : t.after));
    return out;
}

} // namespace

std::string countText(const ItemSide& side) {
    // The quantity and unit are read only once the quantity is known to be set.
    if (!side.quantityKnown) return "to measure";
    return formatGrouped(side.quantity) + " " + side.unit;
}

std::string writeChangesMarkdown(const Comparison& c, std::chrono::system_clock::time_point now) {
    Lines lines;
    lines.push_back("# Changes — " + c.after.name);
    lines.emplace_back();
    lines.push_back(fmt::format("{} · older: {} · newer: {}", kProductName, setLine(c.before, now),
                                setLine(c.after, now)));
    lines.emplace_back();
    lines.push_back(fmt::format("> {}", kDisclaimer));
    lines.emplace_back();
    lines.push_back("**" + c.headline + ".**");
    lines.emplace_back();
    // For this verdict the sections on sheets, counts, conflicts and totals are skipped, and only
    // the notes follow the advice.
    if (c.verdict == "different") {
        lines.emplace_back("The two sets share too few sheets for their counts and conflicts to be "
                           "compared. Check that the right two files were picked.");
        lines.emplace_back();
    } else {
        // Other verdicts skip this explanation but still get the sections below, which can hold
        // entries such as unchanged sheets or conflicts still open.
        if (c.verdict == "changes") {
            lines.emplace_back("Places are inches from the top-left corner of the sheet as "
                               "printed, on the newer set's sheets; a gone item or a resolved "
                               "conflict names its place on the older set's.");
            lines.emplace_back();
        }
        section(lines, "Sheets", sheetEntries(c));
        section(lines, "Counts", itemEntries(c));
        section(lines, "Conflicts", conflictEntries(c));
        section(lines, "Totals", totalEntries(c));
    }
    Lines notes;
    for (const std::string& note : c.notes)
        notes.push_back("- " + note);
    section(lines, "Notes", notes);

    // Each section leaves a blank line behind it. Dropping the trailing ones first, then ending
    // each remaining line with a line feed, gives exactly one at the end of the text.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

} // namespace tessary
