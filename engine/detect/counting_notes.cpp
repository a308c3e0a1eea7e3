// Plain words on what a set leaves uncounted: drawings that carry few or no tags the rules or
// the shapes recognise, and drawn schedules that list far more than the drawings showed.
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "common/numbers.hpp"
#include "common/regex.hpp"
#include "detect/drawn_readings.hpp"
#include "detect/tag_rules.hpp"
#include "detect/text_lists.hpp"

namespace tessary {

namespace {

// A schedule lists far more than was counted when this share of it or more went uncounted.
constexpr double kFarMore = 0.25;

// Sheets that draw the work, as opposed to listing or describing it.
bool drawsTheWork(const Sheet& sheet) {
    static const Regex listing(
        R"(\b(SCHEDULES?|NOTES|COVER|INDEX|TITLE SHEET|LEGENDS?|SPECIFICATIONS?|ABBREVIATIONS)\b)",
        "i");
    // Sheets of kind "raster" are left out whatever their title. Otherwise one listing word in the
    // title is enough, in upper or lower case.
    return sheet.kind != "raster" && !listing.test(sheet.title);
}

// "9 windows", or with `scheduled` "9 scheduled windows".
std::string counted(double n, const TagRule& kind, bool scheduled = false) {
    static const std::map<std::string, std::pair<const char*, const char*>> words{
        {"window", {"window", "windows"}},
        {"door", {"door", "doors"}},
        {"opening", {"opening", "openings"}},
        {"drainage", {"structure", "structures"}},
        {"signs", {"sign", "signs"}}};
    auto word = words.find(kind.category);
    bool one = n == 1;
    // The general word "item" is used when the category has no noun of its own or the rule
    // describes itself just as a scheduled item.
    std::string noun = kind.description == "Scheduled item" || word == words.end()
                           ? (one ? "item" : "items")
                           : (one ? word->second.first : word->second.second);
    return shortest(n) + (scheduled ? " scheduled " : " ") + noun;
}

// Totals for one drawn schedule. It points into the reading handed to notesOnCounting and is used
// only while that call lasts.
struct ScheduleCount {
    const DrawnSchedule* schedule;
    double listed = 0, counted = 0;
};

} // namespace

// Compares what the schedules list with what was found on the drawings, then takes one of two
// ways. If tags are scarce across the set, a single message speaks for everything; otherwise each
// schedule with a large shortfall gets its own.
CountingNotes notesOnCounting(const DetectionContext& context, const ScheduleReading& schedules,
                              const std::vector<TagHit>& hits, const std::vector<Item>& items) {
    // A set of page indices, so two sheet records for one page count as one drawing.
    std::set<int> drawingPages;
    for (const Sheet& sheet : context.sheets())
        if (drawsTheWork(sheet)) drawingPages.insert(sheet.page);
    int tags = 0;
    std::set<std::string> placed;
    for (const TagHit& hit : hits) {
        // Marks are gathered from every hit, whereas the tag count takes in only hits on sheets
        // that draw the work.
        placed.insert(hit.mark);
        if (drawingPages.count(hit.page)) ++tags;
    }
    // When a mark has several rows, the first one speaks for it.
    std::unordered_map<std::string, const ScheduleRow*> firstRow;
    for (const ScheduleRow& row : schedules.rows)
        firstRow.try_emplace(row.mark, &row);
    std::unordered_map<std::string, double> quantityOf;
    // An item whose mark was never hit stays out, so its quantity cannot pass for something seen
    // on the drawings.
    for (const Item& item : items)
        if (placed.count(item.key)) quantityOf.try_emplace(item.key, item.quantity);

    std::vector<ScheduleCount> counts;
    for (const DrawnSchedule& s : schedules.drawn) {
        ScheduleCount c{&s};
        for (const std::string& mark : s.marks) {
            // The lookup throws for a mark without a row, so every mark of a drawn schedule must
            // also be among the rows. A row without a readable quantity counts as one.
            double listed = scheduleQuantity(*firstRow.at(mark)).value_or(1);
            auto found = quantityOf.find(mark);
            c.listed += listed;
            // The cap works mark by mark, so a surplus of one cannot hide a lack of another. With
            // 3 and 2 listed and 5 and 0 found, 3 of 5 are counted.
            c.counted += found == quantityOf.end() ? 0 : std::min(listed, found->second);
        }
        counts.push_back(c);
    }

    CountingNotes out;
    // Each message goes into both lists. The copy has to come before the move, which gives the
    // text away.
    auto say = [&out](std::string text) {
        out.misses.push_back(text);
        out.notes.push_back(std::move(text));
    };
    const int sheets = static_cast<int>(drawingPages.size());
    // True when there is less than one tag to every two drawing sheets: 4 tags on 10 sheets are
    // too few, 5 are enough. A set without drawing sheets skips this.
    if (sheets > 0 && 2 * tags < sheets) {
        std::vector<std::string> uncounted;
        double total = 0;
        for (const ScheduleCount& c : counts)
            if (c.listed > c.counted) {
                uncounted.push_back(counted(c.listed - c.counted, *c.schedule->kind, true));
                total += c.listed - c.counted;
            }
        // The verb follows the number of missing things, not of schedules: one missing window
        // "was" not counted, two "were". The text stays empty when no schedule falls short, and
        // the messages below then leave it out.
        std::string what =
            uncounted.empty()
                ? std::string()
                : fmt::format("{} {} not counted on the drawings",
                              joinTexts(uncounted, " and "), total == 1 ? "was" : "were");
        if (tags == 0)
            say(what.empty() ? "The plans carry no tags Tessary recognises; nothing on the "
                               "drawings was counted \u2014 count the items by hand."
                             : fmt::format("The plans carry no tags Tessary recognises; {} "
                                           "\u2014 count {} by hand.",
                                           what, total == 1 ? "it" : "them"));
        else
            say(fmt::format("Tessary recognised only {} tag{} on {} drawing sheet{}; what the "
                            "plans show without a tag was not counted{} \u2014 count it by hand.",
                            tags, tags == 1 ? "" : "s", sheets, sheets == 1 ? "" : "s",
                            what.empty() ? "" : " (" + what + ")"));
        // Stops here because the message above already names the shortfall of every schedule.
        return out;
    }
    for (const ScheduleCount& c : counts) {
        const double missing = c.listed - c.counted;
        // A shortfall is reported from a quarter of the list upwards: of 12 listed, 10 counted
        // leaves 2 and stays silent, 9 leaves 3 and is told. The first test is needed for a
        // schedule that lists zero, where 0 is not below a quarter of 0.
        if (missing <= 0 || missing < kFarMore * c.listed) continue;
        const DrawnSchedule& s = *c.schedule;
        // With nothing counted, the likely cause is tags that were not recognised, so the message
        // says that and gives the full listed number. Otherwise it sets the counted number beside
        // the listed one and asks for the rest.
        if (c.counted == 0)
            say(fmt::format("The plans carry no tags Tessary recognises for the {} on {}; its {} "
                            "{} not counted on the drawings \u2014 count {} by hand.",
                            s.name, s.sheet, counted(c.listed, *s.kind),
                            c.listed == 1 ? "was" : "were", c.listed == 1 ? "it" : "them"));
        else
            say(fmt::format("The {} on {} lists {}; {} {} counted on the drawings \u2014 count {} "
                            "by hand.",
                            s.name, s.sheet, counted(c.listed, *s.kind), shortest(c.counted),
                            c.counted == 1 ? "was" : "were",
                            missing == 1 ? "the other one" : "the other " + shortest(missing)));
    }
    return out;
}

} // namespace tessary
