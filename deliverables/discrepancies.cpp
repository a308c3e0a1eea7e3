/*
 * Builds the discrepancy report as a list of Markdown lines and joins them once at the end. The
 * head comes first, then one block per conflict with a table of the contradicting values and a
 * question for the engineer. After these come the result's notes, the doubts about sheet titles
 * and the items still to verify, each under a heading that appears only when there is something to
 * list. Blank lines are added as empty entries, since Markdown needs them to separate blocks.
 */
#include "deliverables/discrepancies.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <string_view>
#include <vector>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "deliverables/brand.hpp"
#include "deliverables/report_date.hpp"

namespace tessary {

namespace {

// An unknown kind is shown as it stands. In that case the view points into the argument, so it
// must be used while that string is still alive.
std::string_view kindLabel(const std::string& kind) {
    if (kind == "cross-sheet") return "Sheet-to-sheet contradiction";
    if (kind == "schedule-vs-plan") return "Schedule vs plan count";
    if (kind == "missing-dimension") return "Missing dimension";
    if (kind == "scale") return "Scale mismatch";
    if (kind == "missing-from-schedule") return "On plans, not in schedule";
    if (kind == "not-on-plans") return "In schedule, not on plans";
    return kind;
}

std::string_view severityWord(const std::string& severity) {
    return severity == "high" ? "High" : "Medium";
}

// A table cell stays one cell on one line: pipes are escaped, each line break becomes a space.
std::string tableCell(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '|') {
            out += "\\|";
        } else if (c == '\r') {
            out += ' ';
            // A carriage return followed by a line feed is one break, so the second character is
            // skipped: "a\r\nb" becomes "a b" with a single space.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The separator goes between parts and not after the last. Empty parts still count, so "a", "b"
// and "" joined by a line feed give "a\nb\n".
std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

// The subject is optional. Without one, both the heading and the closing question leave out their
// part about it, punctuation included.
void addConflict(std::vector<std::string>& lines, const Conflict& c) {
    const bool hasSubject = !c.subject.empty();
    lines.push_back(fmt::format("## {} — {}{}", c.id, c.attribute,
                                hasSubject ? ", " + c.subject : std::string()));
    lines.emplace_back();
    lines.push_back("**" + c.headline + ".**");
    lines.emplace_back();
    lines.push_back(
        fmt::format("*{} · {} · {}*", kindLabel(c.kind), severityWord(c.severity), c.delta));
    lines.emplace_back();
    lines.emplace_back("| Value | Sheet | Where on the sheet | Text on the sheet |");
    lines.emplace_back("|---|---|---|---|");
    // Displays are gathered once per value while the table gets one row per location. A value
    // found in three places fills three rows but appears once in the question, and a value without
    // a location still appears there. Two values, 10 ft and 12 ft, end the question with "10 ft or
    // 12 ft?".
    std::vector<std::string> displays;
    for (const ConflictValue& value : c.values) {
        displays.push_back(value.display);
        for (const Location& loc : value.locs)
            lines.push_back(fmt::format("| {} | {} | {} in right, {} in down | {} |",
                                        tableCell(value.display), loc.sheet, toFixed(loc.inX, 1),
                                        toFixed(loc.inY, 1), tableCell(loc.text)));
    }
    lines.emplace_back();
    lines.push_back("**Why it costs money.** " + c.why);
    lines.emplace_back();
    lines.push_back(
        fmt::format("**Ask the engineer:** which {} governs{} — {}?", toLower(c.attribute),
                    hasSubject ? " for " + c.subject : std::string(), join(displays, " or ")));
    lines.emplace_back();
}

std::string verifyLine(const Item& item) {
    // The first location stands for the item; an item without one falls back to the names of its
    // sheets.
    std::string where =
        item.locs.empty() ? join(item.sheets, ", ") : formatLocation(item.locs.front());
    return fmt::format("- #{} {}{}: {} ({})", item.n, item.mark.empty() ? "" : item.mark + " ",
                       item.description, item.reason, where);
}

} // namespace

std::string writeDiscrepancies(const TakeoffResult& result,
                               std::chrono::system_clock::time_point now) {
    const std::size_t conflicts = result.conflicts.size();
    std::vector<std::string> lines;
    lines.push_back("# Discrepancies — " + result.planSet.name);
    lines.emplace_back();
    lines.push_back(
        fmt::format("{} · {} sheets checked against each other · {} conflict{} found · {}",
                    kProductName, result.sheets.size(), conflicts, conflicts == 1 ? "" : "s",
                    mediumDateShortTime(finishedTime(result.finishedAt, now))));
    lines.emplace_back();
    lines.push_back(fmt::format("> {}", kDisclaimer));
    lines.emplace_back();
    lines.emplace_back("Coordinates are inches from the top-left corner of the sheet as printed. "
                       "Each conflict is boxed in red on Overlay.pdf with its ID.");
    lines.emplace_back();

    // This sentence takes the place of the conflict blocks, so an empty result does not look like
    // a cut-off report.
    if (conflicts == 0) {
        lines.emplace_back("No conflicts found between sheets.");
        lines.emplace_back();
    }
    for (const Conflict& c : result.conflicts)
        addConflict(lines, c);

    if (!result.notes.empty()) {
        lines.emplace_back("## Notes");
        lines.emplace_back();
        for (const std::string& note : result.notes)
            lines.push_back("- " + note);
        lines.emplace_back();
    }

    // What a second reading of the title blocks filled in or reads otherwise.
    std::vector<std::string> sheetNotes;
    for (const Sheet& sheet : result.sheets)
        for (const SheetNote& note : sheet.notes)
            sheetNotes.push_back(fmt::format("- {}{}: {}", note.verify ? "VERIFY " : "", sheet.label, note.text));
    if (!sheetNotes.empty()) {
        lines.emplace_back("## Sheet index notes");
        lines.emplace_back();
        lines.insert(lines.end(), sheetNotes.begin(), sheetNotes.end());
        lines.emplace_back();
    }

    // Pointers avoid copying the items and stay valid because the result is not changed here.
    // Sorting them by number leaves the result's own order alone, and the stable sort keeps items
    // with equal numbers in that order.
    std::vector<const Item*> verify;
    for (const Item& item : result.items)
        if (item.status == "VERIFY") verify.push_back(&item);
    std::stable_sort(verify.begin(), verify.end(),
                     [](const Item* a, const Item* b) { return a->n < b->n; });
    if (!verify.empty()) {
        lines.emplace_back("## Rows marked VERIFY on the schedule");
        lines.emplace_back();
        for (const Item* item : verify)
            lines.push_back(verifyLine(*item));
        lines.emplace_back();
    }

    lines.emplace_back("---");
    lines.emplace_back();
    lines.push_back(fmt::format("*{}*", kPoweredBy));
    // This empty last entry gives the report its final line feed, since join adds nothing after
    // the last part.
    lines.emplace_back();
    return join(lines, "\n");
}

} // namespace tessary
