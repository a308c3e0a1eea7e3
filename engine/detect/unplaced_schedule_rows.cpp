// Schedule rows no plan shows, and scheduled openings without a size.
#include <optional>
#include <set>
#include <unordered_map>

#include "common/numbers.hpp"
#include "detect/detect_steps.hpp"

namespace tessary {

namespace {

// Builds the item for a row whose mark no tag hit carries. The description comes from the first
// source that has one: description cell, type cell, rule, then a fixed text. A null rule files the
// item under opening.
Item unplacedItem(const ScheduleRow& row, const TagRule* rule, std::optional<double> quantity) {
    Item item;
    item.key = row.mark;
    item.mark = row.mark;
    item.category = rule ? rule->category : "opening";
    if (!scheduleCell(row, "description").empty())
        item.description = scheduleCell(row, "description");
    else if (!scheduleCell(row, "type").empty())
        item.description = scheduleCell(row, "type");
    else if (rule)
        item.description = rule->description;
    else
        item.description = "Scheduled item";
    item.dimensions = scheduledSize(row);
    item.spec = scheduledSpec(row);
    // An absent quantity becomes 1, with quantityKnown false and the reason below saying that it
    // was assumed.
    item.quantity = quantity.value_or(1);
    item.quantityKnown = quantity.has_value();
    item.work = "new";
    item.unit = "EA";
    item.sheets = {row.sheet};
    item.locs = {row.loc};
    item.status = "VERIFY";
    item.reason = "in the schedule but not found on any plan sheet";
    if (!quantity) item.reason += "; schedule gives no quantity — 1 assumed";
    item.source = "schedule";
    return item;
}

Conflict notOnPlans(const ScheduleRow& row, std::optional<double> quantity) {
    Conflict c;
    c.kind = "not-on-plans";
    c.attribute = "Plan placement";
    c.subject = row.mark;
    c.values = {{"schedule", row.mark + " in " + row.schedule, {row.loc}}};
    c.headline = row.mark + " is scheduled but never placed on a plan sheet";
    c.why = "Either the schedule carries an item that was deleted, or a plan is missing a tag. One "
            "of them is a pricing error.";
    c.delta = quantity ? shortest(*quantity) + " scheduled, 0 placed" : "0 placed";
    c.severity = "medium";
    return c;
}

Conflict missingDimension(const ScheduleRow& row) {
    Conflict c;
    c.kind = "missing-dimension";
    c.attribute = "Dimensions";
    c.subject = row.mark;
    c.values = {{"missing", row.mark + " has no width/height in " + row.schedule, {row.loc}}};
    c.headline = row.mark + " has no dimensions in the schedule";
    c.why = "Nothing to price or order against until the architect gives a size.";
    c.delta = "size missing";
    c.severity = "medium";
    return c;
}

// A size cell is enough alone; otherwise width and height must both be filled, so a row with only
// a width counts as unsized.
bool hasSize(const ScheduleRow& row) {
    return !scheduleCell(row, "size").empty() ||
           (!scheduleCell(row, "width").empty() && !scheduleCell(row, "height").empty());
}

} // namespace

// Checks each mark twice: whether a plan shows it, and, for windows, doors and openings, whether
// its row has a size. Existing items are amended as well as new ones appended, so items built from
// tags must already be in the list.
void appendUnplacedScheduleRows(const std::vector<ScheduleRow>& scheduleRows,
                                const std::vector<TagHit>& hits, std::vector<Item>& items,
                                std::vector<Conflict>& conflicts) {
    std::set<std::string> placed;
    for (const TagHit& hit : hits)
        placed.insert(hit.mark);
    // Holds positions rather than pointers because the push_back below may move the items. The
    // first item wins when several share a key.
    std::unordered_map<std::string, std::size_t> firstItemOfKey;
    for (std::size_t i = 0; i < items.size(); ++i)
        firstItemOfKey.try_emplace(items[i].key, i);

    // A mark is judged on its first schedule row: a table under two titles is read twice, and
    // a second row must not count or report the same mark again.
    std::set<std::string> judged;
    for (const ScheduleRow& row : scheduleRows) {
        if (!judged.insert(row.mark).second) continue;
        // A row read from a drawn table stands for what its schedule lists when no tag rule
        // knows its mark.
        const TagRule* rule = matchTagRule(row.mark);
        if (!rule) rule = row.tableKind;
        std::optional<double> quantity = scheduleQuantity(row);
        if (!placed.count(row.mark)) {
            // Must come before the push: items.size() is the place the new item will take, so with
            // 12 items it is recorded at 12. A key already present keeps its earlier item.
            firstItemOfKey.try_emplace(row.mark, items.size());
            items.push_back(unplacedItem(row, rule, quantity));
            conflicts.push_back(notOnPlans(row, quantity));
        }
        // Placed marks reach this check too. The rule is still null when neither the tag rules nor
        // the table gave a kind, and such a row is not asked for a size.
        if (hasSize(row) || !rule || !isBuildingCategory(rule->category)) continue;
        conflicts.push_back(missingDimension(row));
        auto first = firstItemOfKey.find(row.mark);
        // A placed mark may have no item under this key; the conflict alone then reports it.
        if (first == firstItemOfKey.end()) continue;
        Item& item = items[first->second];
        // A reason that already speaks of dimensions is left alone, and so is the item's status.
        if (item.reason.find("dimensions") != std::string::npos) continue;
        item.status = "VERIFY";
        if (!item.reason.empty()) item.reason += "; ";
        item.reason += "schedule row has no size";
    }
}

} // namespace tessary
