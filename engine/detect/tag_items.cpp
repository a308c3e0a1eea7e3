// Tagged marks counted, set beside their schedule rows, and the conflicts between the two.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "detect/detect_steps.hpp"
#include "detect/text_lists.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary {

namespace {

// Upper case without white space or hyphens, every X written x: "3'-0\" X 6'-8\"" and
// "3'0\"x6'8\"" read the same.
std::string normalizedSize(const std::string& size) {
    std::string out;
    for (char c : toUpper(size)) {
        if (isSpace(c) || c == '-') continue;
        out += c == 'X' ? 'x' : c;
    }
    return out;
}

// `reason` makes the item one to verify; `note` is only passed along and leaves its status alone.
struct MarkCount {
    double quantity = 1;
    std::optional<std::string> reason;
    std::optional<std::string> note;
};

// Decides between counting a mark once and counting its placements, and in the second case which
// sheets count. The caller compares the result with the scheduled quantity.
MarkCount countMark(const DetectionContext& context, const TagRule& rule,
                    const std::vector<const TagHit*>& hits, bool scheduleGivesQuantity) {
    std::vector<std::pair<int, int>> perPage; // page index, hits, in order of first hit
    std::unordered_map<int, std::size_t> entryOfPage;
    for (const TagHit* hit : hits) {
        auto [it, fresh] = entryOfPage.try_emplace(hit->page, perPage.size());
        if (fresh) perPage.emplace_back(hit->page, 0);
        ++perPage[it->second].second;
    }
    int most = 0;
    for (const auto& entry : perPage)
        most = std::max(most, entry.second);
    std::size_t pages = perPage.size();

    MarkCount count;
    // A rule with onePerMark is never counted by placements. Otherwise one sign is enough that the
    // mark repeats per item: a scheduled quantity, two hits on one page, or the signs category. A
    // mark seen once on each of three sheets with none of these counts as 1, with a note.
    bool byPlacements =
        !rule.onePerMark && (scheduleGivesQuantity || most >= 2 || rule.category == "signs");
    if (!byPlacements) {
        if (pages >= 2)
            count.note = fmt::format("same mark shown on {} sheets — counted once", pages);
        return count;
    }
    // Placements are added up over the floor sheets, and the other sheets are ignored as soon as
    // one floor sheet shows the mark: 4 and 3 on two floor sheets and 5 on another kind of sheet
    // give 7.
    int onFloorSheets = 0;
    bool anyFloorSheet = false;
    for (const auto& [page, n] : perPage) {
        const Sheet* sheet = context.sheetOfPage(page);
        if (sheetType(sheet ? sheet->title : std::string()) == "floor") {
            anyFloorSheet = true;
            onFloorSheets += n;
        }
    }
    if (anyFloorSheet) {
        count.quantity = onFloorSheets;
        return count;
    }
    // Without a floor sheet the fullest page is used instead of a sum, so that a mark repeated
    // across sheets is not counted twice: 5 and 3 give 5, and the reason asks for a check.
    count.quantity = most;
    if (pages >= 2)
        count.reason =
            fmt::format("shown on {} sheets; counted on the sheet with the most placements", pages);
    return count;
}

std::vector<Location> locationsOf(const std::vector<const TagHit*>& hits) {
    std::vector<Location> locs;
    for (const TagHit* hit : hits)
        locs.push_back(hit->loc);
    return locs;
}

// Expects two different quantities. With 12 scheduled and 10 placed the text says 2 units over;
// with 10 and 12 it says 2 units short.
Conflict scheduleAgainstPlans(const std::string& mark, double scheduled, double placed,
                              const ScheduleRow& row, const std::vector<Location>& hitLocs) {
    std::string s = shortest(scheduled), q = shortest(placed);
    double d = std::fabs(scheduled - placed);
    Conflict c;
    c.kind = "schedule-vs-plan";
    c.attribute = "Quantity";
    c.subject = mark;
    c.values = {{s, s + " in the schedule", {row.loc}}, {q, q + " placed on the plans", hitLocs}};
    c.headline = fmt::format("{}: the schedule calls for {} but the plans show {}", mark, s, q);
    c.why = fmt::format("Order off the schedule and you are {} unit{} {} — material, labour and "
                        "lead time on every one.",
                        shortest(d), d == 1 ? "" : "s", scheduled > placed ? "over" : "short");
    c.delta = fmt::format("count {} vs {}", s, q);
    c.severity = "high";
    return c;
}

Conflict missingFromSchedule(const std::string& mark, double placed,
                             const std::vector<Location>& hitLocs) {
    Conflict c;
    c.kind = "missing-from-schedule";
    c.attribute = "Schedule entry";
    c.subject = mark;
    c.values = {{"plan", mark + " placed on the plans", hitLocs}};
    c.headline = mark + " is on the plans but not in the schedule — no size, no spec";
    c.why = "An opening with no schedule entry has no size or glazing to price. It is either left "
            "out of the bid or priced on a guess.";
    c.delta = shortest(placed) + " unscheduled";
    c.severity = "high";
    return c;
}

Conflict sizeAgainstPlanNote(const std::string& mark, const std::string& scheduled,
                             const std::string& planned, const ScheduleRow& row,
                             const std::vector<Location>& plannedLocs) {
    Conflict c;
    c.kind = "cross-sheet";
    c.attribute = "Dimensions";
    c.subject = mark;
    // The first field of each value is the normalised size that the caller compared; the label
    // beside it keeps the size as it was read.
    c.values = {{normalizedSize(scheduled), scheduled + " (schedule)", {row.loc}},
                {normalizedSize(planned), planned + " (plan note)", plannedLocs}};
    c.headline =
        fmt::format("{} is {} in the schedule but {} on the plan", mark, scheduled, planned);
    c.why = "Glass and frames are ordered to size. The wrong size is a remake, not an adjustment.";
    c.delta = "sizes differ";
    c.severity = "high";
    return c;
}

} // namespace

// Makes one item per distinct mark found on the plans, in order of first hit, and appends to
// `items` and `conflicts` without clearing them. A schedule row whose mark has no hit makes no
// item here. The maps below point into scheduleRows and hits, so neither may change during the
// call.
void appendTagItems(const DetectionContext& context, const std::vector<TagHit>& hits,
                    const std::map<std::string, PlanNote>& planNotes,
                    const std::vector<ScheduleRow>& scheduleRows, std::vector<Item>& items,
                    std::vector<Conflict>& conflicts) {
    std::unordered_map<std::string, const ScheduleRow*> rowOfMark;
    std::set<std::string> scheduledCategories;
    for (const ScheduleRow& row : scheduleRows) {
        // When several rows carry the same mark, the first one stands for it.
        rowOfMark.try_emplace(row.mark, &row);
        // Records which categories the schedules cover, so that a mark without a row is reported
        // only when others of its category are scheduled.
        if (const TagRule* rule = matchTagRule(row.mark))
            scheduledCategories.insert(rule->category);
    }
    // Keeps the order of first appearance, which the unordered map does not.
    std::vector<std::string> marks;
    std::unordered_map<std::string, std::vector<const TagHit*>> hitsOfMark;
    for (const TagHit& hit : hits) {
        auto [it, fresh] = hitsOfMark.try_emplace(hit.mark);
        if (fresh) marks.push_back(hit.mark);
        it->second.push_back(&hit);
    }
    bool setHasBuildingSheets = context.families().count("building") > 0;

    for (const std::string& mark : marks) {
        const std::vector<const TagHit*>& markHits = hitsOfMark[mark];
        // Every list in hitsOfMark holds at least one hit, so front() is valid.
        const TagRule& rule = *markHits.front()->rule;
        auto rowIt = rowOfMark.find(mark);
        const ScheduleRow* row = rowIt == rowOfMark.end() ? nullptr : rowIt->second;
        // Empty when there is no row or when its quantity cell has no digit; the quantity checks
        // below are then skipped.
        std::optional<double> scheduled = row ? scheduleQuantity(*row) : std::nullopt;
        MarkCount count = countMark(context, rule, markHits, scheduled.has_value());
        // A single hit that is not existing work makes the whole mark new.
        bool existing = std::all_of(markHits.begin(), markHits.end(),
                                    [](const TagHit* h) { return h->existing; });
        std::vector<Location> hitLocs = locationsOf(markHits);

        std::string planDimensions;
        std::vector<Location> planDimensionLocs;
        // A plan note outranks sizes written beside the tags. Without a note, the first size found
        // beside a tag is used.
        if (auto note = planNotes.find(mark); note != planNotes.end()) {
            planDimensions = note->second.dimensions;
            planDimensionLocs = {note->second.loc};
        } else {
            for (const TagHit* hit : markHits) {
                if (hit->dimensions.empty()) continue;
                if (planDimensions.empty()) planDimensions = hit->dimensions;
                planDimensionLocs.push_back(hit->loc);
            }
        }
        std::string scheduledDimensions = row ? scheduledSize(*row) : std::string();
        // The schedule's size wins; the plan's size only fills a gap. Both are kept for the
        // comparison at the end of the loop.
        std::string dimensions = scheduledDimensions.empty() ? planDimensions : scheduledDimensions;

        std::string category = rule.category;
        // Existing work is tested first, so an existing mark stays "reference" even in a set
        // without building sheets.
        if (existing)
            category = "reference";
        else if (isBuildingCategory(rule.category) && !setHasBuildingSheets)
            category = "other";

        // Any entry here turns the item's status to VERIFY.
        std::vector<std::string> reasons;
        if (count.reason) reasons.push_back(*count.reason);
        if (isBuildingCategory(rule.category) && dimensions.empty())
            reasons.push_back("no dimensions found in a schedule or beside the tag");
        if (row && scheduled && *scheduled != count.quantity)
            reasons.push_back(fmt::format("schedule says {}, plans show {}", shortest(*scheduled),
                                          shortest(count.quantity)));
        // Also applies to existing work, whereas the matching conflict further down leaves
        // existing work out.
        if (!row && scheduledCategories.count(rule.category))
            reasons.push_back("mark is not in the schedule");
        if (category == "other")
            reasons.push_back("read as a mark but this set has no building sheets — it is most "
                              "likely a detail reference; check the sheet");

        Item item;
        item.key = mark;
        item.mark = mark;
        item.category = category;
        // The row's description comes first, then its type, then the rule's own wording. Only the
        // last gets the "(existing)" suffix.
        if (row && !scheduleCell(*row, "description").empty())
            item.description = scheduleCell(*row, "description");
        else if (row && !scheduleCell(*row, "type").empty())
            item.description = scheduleCell(*row, "type");
        else
            item.description = rule.description + (existing ? " (existing)" : "");
        item.dimensions = dimensions;
        item.spec = row ? scheduledSpec(*row) : std::string();
        // The quantity is the count from the plans even when the schedule states another; the
        // difference shows up as a reason and as a conflict.
        item.quantity = count.quantity;
        item.quantityKnown = true;
        item.work = "new";
        item.unit = "EA";
        for (const TagHit* hit : markHits)
            addUnique(item.sheets, hit->loc.sheet);
        item.locs = hitLocs;
        item.status = reasons.empty() ? "OK" : "VERIFY";
        item.reason = joinTexts(reasons, "; ");
        item.note = count.note;
        item.source = row ? "schedule" : "tag";
        item.existing = existing;
        items.push_back(std::move(item));

        // The same condition as for the reason above, so the item's status and the conflict agree;
        // change both together.
        if (row && scheduled && *scheduled != count.quantity)
            conflicts.push_back(
                scheduleAgainstPlans(mark, *scheduled, count.quantity, *row, hitLocs));
        if (!row && scheduledCategories.count(rule.category) && !existing)
            conflicts.push_back(missingFromSchedule(mark, count.quantity, hitLocs));
        // Needs a size from both sides; a size missing on either side is not a conflict.
        if (row && !scheduledDimensions.empty() && !planDimensions.empty()) {
            std::string w = normalizedSize(scheduledDimensions), p = normalizedSize(planDimensions);
            // Compares the normalised forms, so spacing, hyphens and the case of the x do not
            // count as a difference.
            if (!w.empty() && !p.empty() && w != p)
                conflicts.push_back(sizeAgainstPlanNote(mark, scheduledDimensions, planDimensions,
                                                        *row, planDimensionLocs));
        }
    }
}

} // namespace tessary
