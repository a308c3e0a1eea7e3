// Sheets of two versions paired up: by number, then title, then (for sheets without either)
// label; a pair is revised when both fingerprints are known and differ.
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "compare/compare_steps.hpp"

namespace tessary {

namespace {

using SheetKey = std::function<std::string(const Sheet&)>;

// For each sheet of `after`, the index of its partner in `before` (or -1), pairing sheets with
// equal non-empty keys in page order; sheets already paired are skipped.
void pairBy(const std::vector<Sheet>& before, const std::vector<Sheet>& after, const SheetKey& key,
            std::vector<int>& partnerOfAfter, std::vector<bool>& takenBefore) {
    std::map<std::string, std::vector<int>> waiting;
    for (int b = static_cast<int>(before.size()) - 1; b >= 0; --b)
        if (!takenBefore[b])
            if (std::string k = key(before[b]); !k.empty()) waiting[k].push_back(b);
    for (std::size_t a = 0; a < after.size(); ++a) {
        if (partnerOfAfter[a] != -1) continue;
        const std::string k = key(after[a]);
        if (k.empty()) continue;
        auto found = waiting.find(k);
        if (found == waiting.end() || found->second.empty()) continue;
        partnerOfAfter[a] = found->second.back();
        takenBefore[found->second.back()] = true;
        found->second.pop_back();
    }
}

std::string pairedChange(const Sheet& before, const Sheet& after) {
    if (!before.fingerprint || !after.fingerprint) return "unchecked";
    return *before.fingerprint == *after.fingerprint ? "unchanged" : "revised";
}

SheetSide sideOf(const Sheet& sheet) {
    return {sheet.page, sheet.label};
}

} // namespace

SheetMatching compareSheets(const std::vector<Sheet>& before, const std::vector<Sheet>& after) {
    std::vector<int> partner(after.size(), -1);
    std::vector<bool> taken(before.size(), false);
    pairBy(
        before, after, [](const Sheet& s) { return s.number; }, partner, taken);
    // A sheet renumbered by the new version keeps its title.
    pairBy(
        before, after, [](const Sheet& s) { return s.title; }, partner, taken);

    const auto pairs = [&partner] {
        return static_cast<int>(
            std::count_if(partner.begin(), partner.end(), [](int b) { return b != -1; }));
    };
    // Only sheets with a number or a title can say whether two sets are one project: a set of
    // unreadable scans is judged by nothing.
    const auto readable = [](const std::vector<Sheet>& sheets) {
        return static_cast<std::size_t>(
            std::count_if(sheets.begin(), sheets.end(),
                          [](const Sheet& s) { return !s.number.empty() || !s.title.empty(); }));
    };
    SheetMatching out;
    const std::size_t smaller = std::min(readable(before), readable(after));
    out.different = smaller > 0 && static_cast<std::size_t>(pairs()) * 2 < smaller;
    if (!out.different)
        pairBy(
            before, after,
            [](const Sheet& s) { return s.number.empty() && s.title.empty() ? s.label : ""; },
            partner, taken);
    out.matched = pairs();

    for (std::size_t a = 0; a < after.size(); ++a) {
        const Sheet& now = after[a];
        SheetChange change;
        change.number = now.number;
        change.title = now.title;
        change.after = sideOf(now);
        if (partner[a] == -1) {
            change.change = "added";
        } else {
            const Sheet& was = before[partner[a]];
            change.change = pairedChange(was, now);
            change.before = sideOf(was);
        }
        out.sheets.push_back(std::move(change));
    }
    for (std::size_t b = 0; b < before.size(); ++b) {
        if (taken[b]) continue;
        SheetChange change;
        change.change = "removed";
        change.number = before[b].number;
        change.title = before[b].title;
        change.before = sideOf(before[b]);
        out.sheets.push_back(std::move(change));
    }
    return out;
}

} // namespace tessary
