// Conflicts of two versions paired by what disagrees and the readings: new in the newer
// version, resolved by it, or still open.
#include <algorithm>
#include <map>
#include <string>

#include "compare/compare_steps.hpp"

namespace tessary {

namespace {

// Ids are positions and move between versions; what disagrees and how it reads does not.
std::string keyOf(const Conflict& c) {
    std::vector<std::string> values;
    for (const ConflictValue& v : c.values)
        values.push_back(v.value);
    std::sort(values.begin(), values.end());
    std::string key = c.kind + '\x1f' + c.attribute + '\x1f' + c.subject;
    for (const std::string& v : values)
        key += '\x1f' + v;
    return key;
}

ConflictSide sideOf(const Conflict& c) {
    ConflictSide side;
    side.id = c.id;
    for (const ConflictValue& v : c.values)
        if (!v.locs.empty()) {
            side.loc = v.locs.front();
            break;
        }
    return side;
}

ConflictChange changeOf(const char* what, const Conflict& c) {
    ConflictChange change;
    change.change = what;
    change.kind = c.kind;
    change.attribute = c.attribute;
    change.subject = c.subject;
    change.headline = c.headline;
    change.severity = c.severity;
    return change;
}

} // namespace

std::vector<ConflictChange> compareConflicts(const std::vector<Conflict>& before,
                                             const std::vector<Conflict>& after) {
    std::map<std::string, std::vector<const Conflict*>> waiting;
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        waiting[keyOf(*it)].push_back(&*it);

    std::vector<ConflictChange> fresh, open;
    std::vector<bool> stillOpen(before.size(), false);
    for (const Conflict& now : after) {
        auto found = waiting.find(keyOf(now));
        if (found == waiting.end() || found->second.empty()) {
            ConflictChange c = changeOf("new", now);
            c.after = sideOf(now);
            fresh.push_back(std::move(c));
            continue;
        }
        const Conflict& was = *found->second.back();
        found->second.pop_back();
        stillOpen[static_cast<std::size_t>(&was - before.data())] = true;
        ConflictChange c = changeOf("open", now);
        c.before = sideOf(was);
        c.after = sideOf(now);
        open.push_back(std::move(c));
    }
    std::vector<ConflictChange> out = std::move(fresh);
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!stillOpen[i]) {
            ConflictChange c = changeOf("resolved", before[i]);
            c.before = sideOf(before[i]);
            out.push_back(std::move(c));
        }
    out.insert(out.end(), std::make_move_iterator(open.begin()),
               std::make_move_iterator(open.end()));
    return out;
}

} // namespace tessary
