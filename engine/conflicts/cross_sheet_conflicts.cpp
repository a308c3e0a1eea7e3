// Readings of one attribute of one feature that disagree, as "cross-sheet" conflicts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "conflicts/conflicts.hpp"
#include "conflicts/subjects.hpp"

namespace tessary {

namespace {

// The readings of one attribute for one feature. The facts are pointers into the vector given to
// crossSheetConflicts, which must stay unchanged while the groups are in use. A folded entry has
// handed its facts to another subject and is skipped.
struct SubjectReadings {
    std::string name;
    bool identified = false;
    std::string cls;
    std::vector<const AttributeFact*> facts;
    bool folded = false;
};

struct AttributeReadings {
    std::vector<SubjectReadings> subjects;
    // Holds positions in subjects, not pointers, because the vector moves its elements as it
    // grows.
    std::unordered_map<std::string, std::size_t> byName;
};

// Facts by attribute key, then by normalised subject name, each in order of first fact.
std::vector<AttributeReadings> groupFacts(const std::vector<AttributeFact>& facts) {
    std::vector<AttributeReadings> groups;
    std::unordered_map<std::string, std::size_t> byKey;
    for (const AttributeFact& fact : facts) {
        // groups.size() is the index that a new group is about to get, so the entry is right only
        // if emplace_back follows at once. The same pairing is used for subjects below.
        auto [keyIt, newKey] = byKey.try_emplace(fact.attribute.key, groups.size());
        if (newKey) groups.emplace_back();
        AttributeReadings& group = groups[keyIt->second];
        std::string name = normalizeSubject(fact.subject);
        auto [nameIt, newName] = group.byName.try_emplace(name, group.subjects.size());
        if (newName) {
            // Both are worked out before name is moved into the new entry.
            bool identified = isIdentifiedSubject(name);
            std::string cls = subjectClass(name);
            group.subjects.push_back({std::move(name), identified, std::move(cls), {}, false});
        }
        group.subjects[nameIt->second].facts.push_back(&fact);
    }
    return groups;
}

// An unidentified name joins the one identified name (of its class, when it has a name) that
// reads the same attribute; with two or more such names it stays apart.
void foldUnidentified(AttributeReadings& group) {
    for (SubjectReadings& loose : group.subjects) {
        if (loose.identified) continue;
        SubjectReadings* only = nullptr;
        int candidates = 0;
        for (SubjectReadings& named : group.subjects) {
            if (!named.identified) continue;
            // A reading without any name may join an identified name of any class; one with a name
            // needs the same class.
            if (!loose.name.empty() && named.cls != loose.cls) continue;
            only = &named;
            ++candidates;
        }
        // With none there is nothing to join, and with two or more the choice would be a guess,
        // which could report a false conflict or hide a real one.
        if (candidates != 1) continue;
        // The facts are added behind the named subject's own, so its own wording comes first in
        // distinctValues. The pointer stays valid because subjects does not change size in these
        // loops.
        only->facts.insert(only->facts.end(), loose.facts.begin(), loose.facts.end());
        loose.facts.clear();
        loose.folded = true;
    }
}

// Locations of one reading; a spot already held (same page, centres less than 3 units apart
// in x and in y) is not added twice. Cells of 3 units keep the look-up local.
class DistinctSpots {
public:
    // A new spot is compared with the spots kept, not with those dropped. On one baseline, centres
    // at x = 0, 2 and 4 leave 0 and 4: the second is near the first, but the third is 4 units from
    // it.
    void add(const Location& loc) {
        Page& page = pages_[loc.page];
        auto cell = cellOf(loc);
        if (cell) {
            // Two centres less than 3 apart can lie at most one cell apart on each axis, such as x
            // = 2.9 in cell 0 and x = 3.1 in cell 1, so the nine cells around the spot hold every
            // candidate among the spots with a cell.
            for (std::int64_t dx = -1; dx <= 1; ++dx)
                for (std::int64_t dy = -1; dy <= 1; ++dy) {
                    auto it = page.cells.find({cell->first + dx, cell->second + dy});
                    if (it != page.cells.end() && anyNear(it->second, loc)) return;
                }
            // A spot just inside the limit can be near one just beyond it, which has no cell.
            if (anyNear(page.outside, loc)) return;
        } else if (anyNear(page.all, loc)) {
            return;
        }
        std::size_t index = locs_.size();
        locs_.push_back(loc);
        page.all.push_back(index);
        if (cell)
            page.cells[*cell].push_back(index);
        else
            page.outside.push_back(index);
    }

    // Empties the list that the stored indices point into, so it must be the last call on the
    // object.
    std::vector<Location> take() { return std::move(locs_); }

private:
    using Cell = std::pair<std::int64_t, std::int64_t>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const {
            return std::hash<std::int64_t>()(c.first) * 31 + std::hash<std::int64_t>()(c.second);
        }
    };
    struct Page {
        std::unordered_map<Cell, std::vector<std::size_t>, CellHash> cells;
        std::vector<std::size_t> outside; // centres too far out (or not numbers) for a cell
        std::vector<std::size_t> all;
    };

    static std::optional<Cell> cellOf(const Location& loc) {
        constexpr double kLimit = 1e12;
        // Written as a negated "less than" so that NaN is caught too, since every comparison with
        // it is false. The limit also keeps the cast to a 64-bit integer in range.
        if (!(std::fabs(loc.x) < kLimit) || !(std::fabs(loc.y) < kLimit)) return std::nullopt;
        return Cell{static_cast<std::int64_t>(std::floor(loc.x / 3)),
                    static_cast<std::int64_t>(std::floor(loc.y / 3))};
    }
    bool anyNear(const std::vector<std::size_t>& held, const Location& loc) const {
        return std::any_of(held.begin(), held.end(), [&](std::size_t i) {
            return std::fabs(locs_[i].x - loc.x) < 3 && std::fabs(locs_[i].y - loc.y) < 3;
        });
    }

    std::vector<Location> locs_;
    std::unordered_map<int, Page> pages_;
};

struct Reading {
    std::string key;
    std::string display;
    DistinctSpots spots;
};

// Groups the facts by normalised value, in order of first appearance. The first fact with a given
// key supplies the displayed text; later ones only add their locations.
std::vector<ConflictValue> distinctValues(const std::vector<const AttributeFact*>& facts) {
    std::vector<Reading> readings;
    std::unordered_map<std::string, std::size_t> byKey;
    for (const AttributeFact* fact : facts) {
        auto [it, added] = byKey.try_emplace(fact->value.key, readings.size());
        if (added) readings.push_back({fact->value.key, fact->value.display, {}});
        readings[it->second].spots.add(fact->loc);
    }
    std::vector<ConflictValue> values;
    values.reserve(readings.size());
    for (Reading& reading : readings)
        values.push_back({reading.key, reading.display, reading.spots.take()});
    return values;
}

std::optional<double> numberOf(const std::string& key) {
    if (key.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(key.c_str(), &end);
    // The whole key has to be a number: "12.5" is read, but "12A" is refused instead of passing as
    // 12.
    if (end != key.c_str() + key.size()) return std::nullopt;
    return value;
}

// The distance between the lowest and the highest numeric value: 100, 102.5 and 101 give 2.5. Keys
// that are not numbers are left out, and fewer than two numbers give 0.
double spreadOf(const std::vector<ConflictValue>& values) {
    std::vector<double> numbers;
    for (const ConflictValue& v : values)
        if (auto n = numberOf(v.value)) numbers.push_back(*n);
    if (numbers.size() < 2) return 0;
    auto [lo, hi] = std::minmax_element(numbers.begin(), numbers.end());
    return *hi - *lo;
}

// Names each sheet once, in order of first location, so two spots on C-1 and one on C-2 give "C-1,
// C-2".
std::string sheetsOf(const ConflictValue& value) {
    std::vector<std::string> labels;
    for (const Location& loc : value.locs)
        if (std::find(labels.begin(), labels.end(), loc.sheet) == labels.end())
            labels.push_back(loc.sheet);
    std::string out;
    for (const std::string& label : labels)
        out += (out.empty() ? "" : ", ") + label;
    return out;
}

// The cost of the difference, in the words that suit the attribute's kind.
void explain(Conflict& conflict, AttributeKind kind, double spread) {
    const std::string& label = conflict.attribute;
    // The lower-case form is for use inside a sentence; label keeps its capitals where it opens
    // one.
    const std::string lower = toLower(label);
    switch (kind) {
    case AttributeKind::Elevation:
        conflict.delta = toFixed(spread, 2) + " ft";
        conflict.why = "A " + toFixed(spread, 2) + " ft difference in " + lower +
                       " changes cut and fill volume, berm and wall heights, and every grade "
                       "stake set from it. Bid it off the wrong number and the difference comes "
                       "back as a change order or rework.";
        break;
    case AttributeKind::Distance:
        conflict.delta = toFixed(spread, 0) + " ft spread";
        conflict.why = "The " + lower + " decides where grading, silt fence and clearing stop. A " +
                       toFixed(spread, 0) +
                       " ft difference moves that limit along its whole length \u2014 quantities, "
                       "staking and permit compliance all change with it.";
        break;
    case AttributeKind::Area:
        conflict.delta = "values differ";
        conflict.why = label + " drives unit-price quantities (sod, clearing, pavement). Two "
                               "different figures means one of the quantity bases is wrong.";
        break;
    case AttributeKind::Id:
        conflict.delta = "identifiers differ";
        conflict.why = "A " + lower +
                       " that changes between sheets points at a copy error or a sheet from "
                       "another project. Permits, record documents and the contract all key off "
                       "it \u2014 confirm it before the bid goes out.";
        break;
    case AttributeKind::Text:
        conflict.delta = "values differ";
        conflict.why = label + " reads differently between sheets. Confirm which governs before "
                               "pricing.";
        break;
    }
}

// Needs a subject with at least one fact, since the attribute is taken from the first; the caller
// has checked this.
Conflict buildConflict(const SubjectReadings& subject, std::vector<ConflictValue> values) {
    // The value found in the most places leads the headline. The sort is stable, so values with
    // equal counts keep the order in which they were first read.
    std::stable_sort(values.begin(), values.end(),
                     [](const ConflictValue& a, const ConflictValue& b) {
                         return a.locs.size() > b.locs.size();
                     });
    const AttributeDescriptor& attribute = subject.facts.front()->attribute;
    Conflict conflict;
    conflict.kind = "cross-sheet";
    conflict.attribute = attribute.label;
    conflict.subject = subject.name.empty() ? std::string() : titleCase(subject.name);
    conflict.severity =
        attribute.kind == AttributeKind::Area || attribute.kind == AttributeKind::Text ? "medium"
                                                                                       : "high";
    conflict.headline = attribute.label;
    if (!conflict.subject.empty()) conflict.headline += " for " + conflict.subject;
    conflict.headline += " reads ";
    // Two values give, for example, "Top of Bank for Pond 1 reads 12.5 on C-1 but 13.0 on C-2";
    // further ones are joined with "but" as well.
    for (std::size_t i = 0; i < values.size(); ++i)
        conflict.headline +=
            (i > 0 ? " but " : "") + values[i].display + " on " + sheetsOf(values[i]);
    // Has to come after conflict.attribute is set, which explain reads, and before values is moved
    // away on the next step.
    explain(conflict, attribute.kind, spreadOf(values));
    conflict.values = std::move(values);
    return conflict;
}

} // namespace

std::vector<Conflict> crossSheetConflicts(const std::vector<AttributeFact>& facts) {
    std::vector<Conflict> conflicts;
    for (AttributeReadings& group : groupFacts(facts)) {
        // Folding comes before the values are compared, so that a reading without a clear feature
        // can still disagree with the one feature it must belong to.
        foldUnidentified(group);
        for (const SubjectReadings& subject : group.subjects) {
            if (subject.folded || subject.facts.empty()) continue;
            std::vector<ConflictValue> values = distinctValues(subject.facts);
            // A single value means that all readings agree, however many places they come from.
            if (values.size() < 2) continue;
            conflicts.push_back(buildConflict(subject, std::move(values)));
        }
    }
    return conflicts;
}

} // namespace tessary
