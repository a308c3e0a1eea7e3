/*
 * Turns a takeoff result into the timed list of shots for the walkthrough. planShots puts a title
 * card and the sheet index first, then close-ups of conflicts, then the sheets with the most
 * items, and a closing card last. Page numbers in the result count within the plan set;
 * OverlayPages converts them to overlay pages, and a location without such a page gets no shot.
 * fitLength runs at the end and relies on that order, since it protects the first two shots and
 * the last by position, and conflicts by their flag.
 */
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>

#include "deliverables/brand.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "result/categories.hpp"
#include "site/walkthrough/shot_list.hpp"

namespace tessary::site {

namespace {

constexpr const char* kGold = "#B08D3F";
constexpr const char* kConflictRed = "#B3261E";
constexpr std::size_t kConflictsShown = 5;
constexpr std::size_t kValuesShown = 3;
constexpr std::size_t kBusiestSheets = 5;
constexpr std::size_t kItemsPerSheet = 2;
constexpr double kLongest = 90;
constexpr double kShortest = 60;

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the shot list needs of the overlay's pages: which exist and their whole-page views.
class OverlayPages {
public:
    OverlayPages(const std::vector<PageSize>& sizes, int indexPages)
        : sizes_(sizes), indexPages_(indexPages) {}

    // The overlay page of a plan-set page; nullopt when the overlay has no such page.
    std::optional<int> sheetPage(int planPage) const {
        // The index pages come first in the overlay: with 2 of them, plan page 3 is overlay page
        // 5, which exists only if there are at least 6 sizes.
        const long page = static_cast<long>(indexPages_) + planPage;
        if (planPage < 0 || page < 0 || page >= static_cast<long>(sizes_.size())) return std::nullopt;
        return static_cast<int>(page);
    }
    ViewRect whole(int page) const {
        // The page is not checked here, so it must come from sheetPage, or be 0 when empty() is
        // false.
        return fitFrame({0, 0, sizes_[page].width, sizes_[page].height}, sizes_[page].width,
                        sizes_[page].height);
    }
    ViewRect fit(int page, const ViewRect& r) const {
        return fitFrame(r, sizes_[page].width, sizes_[page].height);
    }
    bool empty() const { return sizes_.empty(); }

private:
    // A reference, so the caller's vector must outlive this object.
    const std::vector<PageSize>& sizes_;
    int indexPages_;
};

Shot card(double dur, std::string title, std::vector<std::string> lines, std::string foot) {
    Shot s;
    s.kind = ShotKind::Card;
    s.dur = dur;
    s.title = std::move(title);
    s.lines = std::move(lines);
    s.foot = std::move(foot);
    return s;
}

Shot pageShot(double dur, int page, ViewRect from, ViewRect to, std::string caption,
              std::string sub, std::string accent) {
    Shot s;
    s.kind = ShotKind::Page;
    s.dur = dur;
    s.page = page;
    s.from = from;
    s.to = to;
    s.caption = std::move(caption);
    s.sub = std::move(sub);
    s.accent = std::move(accent);
    return s;
}

Shot titleCard(const TakeoffResult& r) {
    const std::size_t conflicts = r.conflicts.size();
    return card(5, r.planSet.name,
                {fmt::format("{} sheets read", r.sheets.size()),
                 fmt::format("{} items numbered on the drawings", r.items.size()),
                 plural(conflicts, "conflict", "conflicts") + " between sheets"},
                fmt::format("{} · {}", kProductName, kDisclaimer));
}

void addConflictShots(const TakeoffResult& r, const OverlayPages& pages, std::vector<Shot>& shots) {
    for (std::size_t c = 0; c < std::min(kConflictsShown, r.conflicts.size()); ++c) {
        const Conflict& conflict = r.conflicts[c];
        const std::size_t shown = std::min(kValuesShown, conflict.values.size());
        for (std::size_t v = 0; v < shown; ++v) {
            const ConflictValue& value = conflict.values[v];
            if (value.locs.empty()) continue;
            const Location& loc = value.locs.front();
            const auto page = pages.sheetPage(loc.page);
            if (!page) continue;
            std::string caption = conflict.id + " · " + conflict.attribute;
            if (!conflict.subject.empty()) caption += " — " + conflict.subject;
            std::string sub = fmt::format("{} on {} ({} in right, {} in down)", value.display,
                                          loc.sheet, toFixed(loc.inX, 1), toFixed(loc.inY, 1));
            if (v + 1 == shown && !conflict.delta.empty()) sub += " · " + conflict.delta;
            // The first value starts from the whole page and lasts 6 s; later ones start from the
            // 900 focus and last 4.5 s. The choice goes by v, so if the first value was skipped,
            // the second is still treated as a later one.
            const ViewRect from = v == 0 ? pages.whole(*page) : pages.fit(*page, focusRect(loc, 900));
            shots.push_back(pageShot(v == 0 ? 6 : 4.5, *page, from, pages.fit(*page, focusRect(loc, 420)),
                                     std::move(caption), std::move(sub), kConflictRed));
            shots.back().conflict = true;
        }
    }
}

struct PageItems {
    int page = 0;
    std::vector<std::pair<const Item*, const Location*>> items;  // each item once, first location
};

// Pages in the order first met walking the items and their locations.
std::vector<PageItems> itemsByPage(const TakeoffResult& r) {
    std::vector<PageItems> pages;
    std::map<int, std::size_t> slot;
    for (const Item& item : r.items)
        for (const Location& loc : item.locs) {
            auto [at, added] = slot.try_emplace(loc.page, pages.size());
            if (added) pages.push_back({loc.page, {}});
            auto& list = pages[at->second].items;
            // An item's locations are walked together, so if the item is already on this page it
            // is the last entry there, and comparing with back() is enough. Its further locations
            // on the page are ignored.
            if (list.empty() || list.back().first != &item) list.emplace_back(&item, &loc);
        }
    return pages;
}

std::vector<PageItems> busiestPages(const TakeoffResult& r) {
    std::vector<PageItems> pages = itemsByPage(r);
    // Sorts by item count to cut the list to the five fullest pages, then by page number so the
    // shots follow the plan set. The sort is stable, so of pages with equal counts the one met
    // first in the result is kept first.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const PageItems& a, const PageItems& b) { return a.items.size() > b.items.size(); });
    if (pages.size() > kBusiestSheets) pages.resize(kBusiestSheets);
    std::stable_sort(pages.begin(), pages.end(),
                     [](const PageItems& a, const PageItems& b) { return a.page < b.page; });
    return pages;
}

std::string sheetCaption(const TakeoffResult& r, int planPage) {
    for (const Sheet& sheet : r.sheets)
        if (sheet.page == planPage)
            return sheet.title.empty() ? sheet.label : sheet.label + " · " + titleCase(sheet.title);
    // Plan pages count from 0, so page 0 without a sheet entry reads "Page 1".
    return fmt::format("Page {}", planPage + 1);
}

std::string accentOf(const std::string& category) {
    const CategoryInfo* info = categoryInfo(category);
    // An unknown category takes the colour of "other", which must be in the table because its info
    // is read without a check.
    if (!info) info = categoryInfo("other");
    const auto rgb = screenColor(*info);
    // Two digits per channel keep the string at the seven characters captionBand requires: 5, 160
    // and 255 give #05a0ff.
    return fmt::format("#{:02x}{:02x}{:02x}", rgb[0], rgb[1], rgb[2]);
}

Shot itemShot(const Item& item, const Location& loc, int page, const OverlayPages& pages) {
    std::string caption = "#" + std::to_string(item.n) + " ";
    if (!item.mark.empty()) caption += item.mark + " · ";
    caption += item.description;
    const CategoryInfo* info = categoryInfo(item.category);
    std::string sub = (info ? info->label : item.category) + " · ";
    // An unknown quantity is not zero: say so instead of printing 0.
    sub += item.quantityKnown ? formatGrouped(item.quantity, 3) + " " + item.unit
                              : std::string("quantity not stated on the plans");
    if (item.status == "VERIFY") sub += " · VERIFY: " + item.reason;
    return pageShot(4, page, pages.fit(page, focusRect(loc, 1100)), pages.fit(page, focusRect(loc, 520)),
                    std::move(caption), std::move(sub), accentOf(item.category));
}

void addBusiestSheetShots(const TakeoffResult& r, const OverlayPages& pages, std::vector<Shot>& shots) {
    for (const PageItems& onPage : busiestPages(r)) {
        const auto page = pages.sheetPage(onPage.page);
        // The fullest pages were picked before this test, so a page the overlay lacks is not
        // replaced by the next fullest.
        if (!page) continue;
        const ViewRect whole = pages.whole(*page);
        shots.push_back(pageShot(3.5, *page, whole, whole, sheetCaption(r, onPage.page),
                                 plural(onPage.items.size(), "item", "items") + " numbered on this sheet",
                                 kGold));
        std::vector<std::pair<const Item*, const Location*>> chosen;
        for (const auto& entry : onPage.items)
            if (entry.first->category != "reference" && chosen.size() < kItemsPerSheet)
                chosen.push_back(entry);
        // A sheet holding nothing but reference items still gets one item shot. The list has a
        // first entry because itemsByPage creates a page together with its first item.
        if (chosen.empty()) chosen.push_back(onPage.items.front());
        for (const auto& [item, loc] : chosen) shots.push_back(itemShot(*item, *loc, *page, pages));
    }
}

Shot closingCard(const TakeoffResult& r) {
    std::vector<std::string> lines;
    for (const CategoryTotal& total : r.totals) {
        if (total.empty) continue;
        if (lines.size() == 4) break;
        lines.push_back(total.label + ": " + total.display);
    }
    const auto verify = static_cast<std::size_t>(
        std::count_if(r.items.begin(), r.items.end(), [](const Item& i) { return i.status == "VERIFY"; }));
    lines.push_back(plural(verify, "row", "rows") + " marked VERIFY · " +
                    plural(r.conflicts.size(), "conflict", "conflicts") + " to send the engineer");
    return card(6, "Ready to price", std::move(lines),
                "Overlay.pdf · Schedule.xlsx · Discrepancies.md · Summary.pdf · Walkthrough.mp4");
}

double totalSeconds(const std::vector<Shot>& shots) {
    double total = 0;
    for (const Shot& s : shots) total += s.dur;
    return total;
}

void scale(std::vector<Shot>& shots, double factor) {
    for (Shot& s : shots) s.dur *= factor;
}

// Drops sheet and item shots from the end until the list fits 90 s, then scales what is left
// into 60 … 90 s. Conflict shots are known by their flag, not by a caption starting "C-":
// civil sheet labels (C-101) start that way too, and their shots must go first.
void fitLength(std::vector<Shot>& shots) {
    // Each pass drops one shot and measures again. Two conflicts of three values and five sheets
    // with two item shots each make 103.5 s; dropping 4, 4, 3.5 and 4 s from the end leaves 88 s.
    while (totalSeconds(shots) > kLongest) {
        std::size_t drop = 0;
        // The index i - 1 runs from the shot before the closing card down to 2, so the title, the
        // sheet index and the closing card are not considered.
        for (std::size_t i = shots.size() - 1; i > 2; --i) {
            const Shot& s = shots[i - 1];
            if (s.kind == ShotKind::Page && !s.conflict) {
                drop = i - 1;
                break;
            }
        }
        // Zero means nothing droppable is left, as index 0 is not a candidate. Five conflicts of
        // three values take 75 s, and the title, index and closing card 16 s more; that makes 91
        // s, so all durations are multiplied by 90 / 91.
        if (drop == 0) {
            scale(shots, kLongest / totalSeconds(shots));
            break;
        }
        shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    const double total = totalSeconds(shots);
    // Without overlay pages the two cards last 11 s; multiplied by 60 / 11 they run about 27 and
    // 33 s.
    if (total < kShortest) scale(shots, kShortest / total);
}

} // namespace

std::vector<Shot> planShots(const TakeoffResult& result, int indexPages, const std::vector<PageSize>& pageSizes) {
    const OverlayPages pages(pageSizes, indexPages);
    std::vector<Shot> shots;
    shots.push_back(titleCard(result));
    if (!pages.empty()) {
        const ViewRect index = pages.whole(0);
        shots.push_back(pageShot(5, 0, index, index, "Sheet index",
                                 "Every sheet, what was counted on it, and where the conflicts are.", kGold));
    }
    addConflictShots(result, pages, shots);
    addBusiestSheetShots(result, pages, shots);
    shots.push_back(closingCard(result));
    fitLength(shots);
    return shots;
}

int shotFrameCount(const Shot& shot) {
    // At 30 frames per second, 4.5 s is 135 frames. Each shot is rounded on its own, so the sum of
    // the counts can differ from the total time by up to half a frame per shot.
    return static_cast<int>(roundHalfUp(shot.dur * 30));
}

} // namespace tessary::site
