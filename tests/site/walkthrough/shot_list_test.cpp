// The walkthrough's shot list: cards, conflict zooms, busiest sheets, and the 60–90 s rules.
#include "site/walkthrough/shot_list.hpp"

#include <gtest/gtest.h>

#include <numeric>

namespace tessary::site {
namespace {

// Page sizes are in points, 72 to the inch: 34 × 72 = 2448 and 22 × 72 = 1584.
const PageSize kSheet{2448, 1584};  // 34 × 22 in

// Page is a plan page counted from 0, without the index pages. The position is given in inches,
// while the label's edges are in points and 40 apart. The sheet label does not follow the page, so
// a test that reads it in a caption must pass it.
Location at(int page, double inX, double inY, const std::string& sheet = "C-101") {
    Location l;
    l.page = page;
    l.sheet = sheet;
    l.inX = inX;
    l.inY = inY;
    l.x0 = inX * 72;
    l.x1 = inX * 72 + 40;
    return l;
}

// The unit is left at its default; a test below expects such an item to read "1 EA".
Item item(int n, const std::string& category, std::vector<Location> locs) {
    Item i;
    i.n = n;
    i.category = category;
    i.description = "Item " + std::to_string(n);
    i.quantity = 1;
    i.locs = std::move(locs);
    return i;
}

// Makes one value per inner list, named "IE 100", "IE 101" and so on by position. An empty inner
// list gives a value without a location. The id is padded to two digits, so k = 4 becomes "C-04".
Conflict conflict(int k, std::vector<std::vector<Location>> valueLocs) {
    Conflict c;
    c.id = (k < 10 ? "C-0" : "C-") + std::to_string(k);
    c.attribute = "Invert";
    c.delta = "0.50 ft apart";
    for (std::size_t v = 0; v < valueLocs.size(); ++v)
        c.values.push_back({"", "IE " + std::to_string(100 + v), valueLocs[v]});
    return c;
}

// Labels run from C-101 for page 0, so plan page 3 is C-104. Titles stay empty unless a test sets
// one.
TakeoffResult withSheets(int n) {
    TakeoffResult r;
    r.planSet.name = "Lakeside Lot F";
    for (int p = 0; p < n; ++p) {
        Sheet s;
        s.page = p;
        s.label = "C-" + std::to_string(101 + p);
        r.sheets.push_back(s);
    }
    return r;
}

double total(const std::vector<Shot>& shots) {
    return std::accumulate(shots.begin(), shots.end(), 0.0, [](double t, const Shot& s) { return t + s.dur; });
}

// Reduces a shot list to one string a shot, so a test can compare order and count at once. Cards
// have no caption of interest and all become "card".
std::vector<std::string> captions(const std::vector<Shot>& shots) {
    std::vector<std::string> out;
    for (const Shot& s : shots) out.push_back(s.kind == ShotKind::Card ? "card" : s.caption);
    return out;
}

// Compares within a millionth of a point, enough to absorb floating-point error and nothing more.
void expectRect(const ViewRect& got, const ViewRect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what;
    EXPECT_NEAR(got.w, want.w, 1e-6) << what;
    EXPECT_NEAR(got.h, want.h, 1e-6) << what;
}

TEST(ViewRects, FitFrameGrowsToThePictureShrinksToThePageAndStaysOnIt) {
    struct Case {
        const char* what;
        ViewRect in;
        ViewRect out;
    };
    // Width over height of the views fitFrame returns, about 2.05. It is wider than the 1280 × 720
    // video, so a full-width view of a 2448-point sheet is 2448 / a = 1193.4 points high, not
    // 1377.
    const double a = 1280.0 / 624;
    // The expected values show the order of the rules: grow the short side about the centre, then
    // move the view onto the page. In the wide case 820 / a is 399.75, so the view runs from
    // 350.125 to 749.875 around y = 550. In the last case the view keeps its size and its left
    // edge moves from 2300 to 2028.
    const std::vector<Case> cases = {
        {"whole sheet shows its top 1193.4 points", {0, 0, 2448, 1584}, {0, 0, 2448, 2448 / a}},
        {"wide rectangle grows in height about its centre", {1000, 500, 820, 100},
         {1000, 550 - 820 / a / 2, 820, 820 / a}},
        {"tall rectangle grows in width about its centre", {1000, 500, 100, 300},
         {1050 - 150 * a, 500, 300 * a, 300}},
        {"past the top-left corner moves onto the page", {-100, -50, 420, 200}, {0, 0, 420, 420 / a}},
        {"past the bottom-right corner moves onto the page", {2300, 1500, 420, 200},
         {2448 - 420, 1584 - 420 / a, 420, 420 / a}},
    };
    for (const Case& c : cases) expectRect(fitFrame(c.in, 2448, 1584), c.out, c.what);
    // A page of no size gives a view of no size, not a crash or NaN.
    expectRect(fitFrame({10, 10, 100, 50}, 0, 0), {0, 0, 0, 0}, "zero page");
}

TEST(ViewRects, FocusRectAndTightRect) {
    // 10 in and 5 in are 720 and 360 points, the centre of the expected rectangle. It centres on
    // that point, not on the middle of the 40-point label. Its width is the larger of the given
    // least size and 2.2 label widths; here 2.2 × 40 = 88 loses to 420.
    Location loc = at(0, 10, 5);
    expectRect(focusRect(loc, 420), {720 - 210, 360 - 0.28 * 420, 420, 0.56 * 420}, "least size");
    loc.x1 = loc.x0 + 300;  // a long label: 2.2 × its width wins
    expectRect(focusRect(loc, 420), {720 - 330, 360 - 0.28 * 660, 660, 0.56 * 660}, "label width");

    Shot zoom;
    zoom.kind = ShotKind::Page;
    zoom.from = {0, 0, 2448, 1193.4};
    zoom.to = {500, 300, 482, 235};
    const auto tight = tightRect(zoom);
    ASSERT_TRUE(tight.has_value());
    // The tight rectangle is the end view with 35% added on each side, 1.7 times its size: 482
    // wide becomes 819.4, starting at 500 - 168.7 = 331.3.
    expectRect(*tight, {500 - 0.35 * 482, 300 - 0.35 * 235, 1.7 * 482, 1.7 * 235}, "tight");

    Shot still = zoom;
    // With equal ends the shot does not zoom, so there is no closer view to prepare.
    still.to = still.from;
    EXPECT_FALSE(tightRect(still).has_value());
    Shot card;
    EXPECT_FALSE(tightRect(card).has_value());
}

// The shortest list made when the overlay has pages: title card, index and closing card at 5 + 5 +
// 6 = 16 s. That is under a minute, so every duration is multiplied by 60 / 16 = 3.75.
TEST(PlanShots, NothingFoundGivesThreeShotsStretchedToOneMinute) {
    TakeoffResult r = withSheets(1);
    // The 1 is the number of index pages in front, and the sizes cover the whole overlay with the
    // index first. Plan page p is therefore overlay page p + 1 throughout these tests.
    const auto shots = planShots(r, 1, {kSheet, kSheet});
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].kind, ShotKind::Card);
    EXPECT_EQ(shots[0].title, "Lakeside Lot F");
    EXPECT_EQ(shots[0].lines, (std::vector<std::string>{"1 sheets read", "0 items numbered on the drawings",
                                                        "0 conflicts between sheets"}));
    EXPECT_EQ(shots[0].foot, "Tessary · Draft count for estimator review; verify all quantities and "
                             "dimensions against plans before bidding.");
    EXPECT_DOUBLE_EQ(shots[0].dur, 5 * 3.75);

    EXPECT_EQ(shots[1].kind, ShotKind::Page);
    EXPECT_EQ(shots[1].page, 0);
    EXPECT_EQ(shots[1].caption, "Sheet index");
    EXPECT_EQ(shots[1].sub, "Every sheet, what was counted on it, and where the conflicts are.");
    EXPECT_EQ(shots[1].accent, "#B08D3F");
    expectRect(shots[1].from, {0, 0, 2448, 1193.4}, "index from");
    // Equal ends mean the index is held still.
    EXPECT_EQ(shots[1].from, shots[1].to);
    EXPECT_DOUBLE_EQ(shots[1].dur, 5 * 3.75);

    EXPECT_EQ(shots[2].title, "Ready to price");
    EXPECT_EQ(shots[2].lines, (std::vector<std::string>{"0 rows marked VERIFY · 0 conflicts to send the engineer"}));
    EXPECT_EQ(shots[2].foot, "Overlay.pdf · Schedule.xlsx · Discrepancies.md · Summary.pdf · Walkthrough.mp4");
    EXPECT_DOUBLE_EQ(shots[2].dur, 6 * 3.75);
    // 6 × 3.75 = 22.5 s, and at 30 frames a second that is 675 frames.
    EXPECT_EQ(shotFrameCount(shots[2]), 675);
}

TEST(PlanShots, ConflictShotsZoomOntoEachLocatedValue) {
    TakeoffResult r = withSheets(3);
    // The first value has no location, and the other two sit on plan pages 2 and 1. The shots must
    // follow the order of the values, not of the pages, so overlay page 3 comes before page 2.
    Conflict c = conflict(1, {{}, {at(2, 10, 5, "C-103")}, {at(1, 20, 8, "C-102")}});
    c.subject = "CB-4";
    r.conflicts = {c};
    const auto shots = planShots(r, 1, {kSheet, kSheet, kSheet, kSheet});
    ASSERT_EQ(captions(shots), (std::vector<std::string>{"card", "Sheet index", "C-01 · Invert — CB-4",
                                                        "C-01 · Invert — CB-4", "card"}));
    const Shot& second = shots[2];  // the first value has no location: no shot for it
    EXPECT_EQ(second.page, 3);
    EXPECT_EQ(second.sub, "IE 101 on C-103 (10.0 in right, 5.0 in down)");
    EXPECT_EQ(second.accent, "#B3261E");
    // It starts from the 900-point focus rectangle, not from the whole page.
    expectRect(second.from, fitFrame(focusRect(c.values[1].locs[0], 900), 2448, 1584), "from");
    // The zoom closes from a 900-point to a 420-point view around the same point, each fitted to
    // the page on its own.
    expectRect(second.to, fitFrame(focusRect(c.values[1].locs[0], 420), 2448, 1584), "to");
    EXPECT_EQ(shots[3].page, 2);
    // Only the conflict's last shot ends with the difference between the values.
    EXPECT_EQ(shots[3].sub, "IE 102 on C-102 (20.0 in right, 8.0 in down) · 0.50 ft apart");
    // 5 + 5 + 4.5 + 4.5 + 6 = 25 s, stretched to 60.
    EXPECT_NEAR(total(shots), 60, 1e-9);
    EXPECT_NEAR(shots[2].dur, 4.5 * 60 / 25, 1e-9);
}

TEST(PlanShots, BusiestSheetsInPageOrderWithTwoItemsEach) {
    TakeoffResult r = withSheets(7);
    // Mixed case and a double space: the caption capitalises each word, lowers the rest and keeps
    // both spaces.
    r.sheets[3].title = "storm  DRAINAGE plan";
    // Items per plan page: 0:1, 1:2, 2:3, 3:4, 4:2, 5:1, 6:2 — first met in the order 3, 1, 0, …
    std::vector<std::pair<int, int>> counts = {{3, 4}, {1, 2}, {0, 1}, {2, 3}, {4, 2}, {5, 1}, {6, 2}};
    // Numbers run on across the pages in list order: items 1 to 4 are on page 3, 5 and 6 on page
    // 1, 7 on page 0, 8 to 10 on page 2, 11 and 12 on page 4, 13 on page 5, 14 and 15 on page 6.
    // The fixed indices below rely on this, so reordering counts would move them to other pages.
    int n = 0;
    for (const auto& [page, count] : counts)
        for (int k = 0; k < count; ++k) r.items.push_back(item(++n, "drainage", {at(page, 3 + k, 4)}));
    // On page 3 the first item is a reference and the second is VERIFY with a mark.
    r.items[0].category = "reference";
    r.items[1].mark = "CB-2";
    r.items[1].status = "VERIFY";
    r.items[1].reason = "rim not stated";
    r.items[1].quantity = 1234.5;
    r.items[1].unit = "LF";
    r.items[1].category = "pipe";
    // Page 5's one item is a reference: it is shown all the same.
    r.items[12].category = "reference";
    // An item met twice on one page counts once there.
    r.items[3].locs.push_back(at(3, 30, 10));

    const auto shots = planShots(r, 1, std::vector<PageSize>(8, kSheet));
    // Pages 3 (4 items), 2 (3), 1, 4 and 6 (2 each, first met first) make the five; page 0
    // and 5 (1 each) do not. They are shown in page order.
    std::vector<int> sheetPages;
    // Only a sheet's opening shot has this wording; the item zooms after it have the same page but
    // another sub. Subtracting 1 takes off the index page.
    for (const Shot& s : shots)
        if (s.kind == ShotKind::Page && s.sub.find("numbered on this sheet") != std::string::npos)
            sheetPages.push_back(s.page - 1);
    EXPECT_EQ(sheetPages, (std::vector<int>{1, 2, 3, 4, 6}));

    // The first shot on overlay page 4 opens plan page 3. The checks below step on from it: two
    // item zooms, then the next sheet.
    const auto page3 = std::find_if(shots.begin(), shots.end(), [](const Shot& s) { return s.page == 4; });
    ASSERT_NE(page3, shots.end());
    EXPECT_EQ(page3->caption, "C-104 · Storm  Drainage Plan");
    EXPECT_EQ(page3->sub, "4 items numbered on this sheet");
    EXPECT_EQ(page3->accent, "#B08D3F");
    EXPECT_DOUBLE_EQ(page3->from.w, 2448);
    // The reference item is passed over for the next two.
    EXPECT_EQ(page3[1].caption, "#2 CB-2 · Item 2");
    EXPECT_EQ(page3[1].sub, "Pipe · 1,234.5 LF · VERIFY: rim not stated");
    // Each channel is the fraction times 255, rounded: 25.5 gives 1a, 114.75 gives 73 and 158.1
    // gives 9e.
    EXPECT_EQ(page3[1].accent, "#1a739e");  // 0.1, 0.45, 0.62
    expectRect(page3[1].from, fitFrame(focusRect(r.items[1].locs[0], 1100), 2448, 1584), "item from");
    // Item zooms go from 1100 to 520 points, wider at both ends than the conflict zooms.
    expectRect(page3[1].to, fitFrame(focusRect(r.items[1].locs[0], 520), 2448, 1584), "item to");
    EXPECT_EQ(page3[2].caption, "#3 Item 3");
    EXPECT_EQ(page3[2].sub, "Drainage structures · 1 EA");
    EXPECT_EQ(page3[3].sub, "2 items numbered on this sheet");  // page 4 follows
}

// Conflict shots are never dropped for time. Sheet shots go first, and if the rest is still too
// long, all durations shrink by one factor, here 90 / 91.
TEST(PlanShots, OverNinetySecondsDropsSheetShotsFromTheEndAndKeepsConflicts) {
    struct Case {
        int conflicts;
        std::size_t sheetShotsLeft;
        double seconds;
    };
    // 4 conflicts: 16 + 4 × 15 = 76 s before the sheets; the first sheet's three shots fit
    // (87.5 s). 5 conflicts: 91 s without any sheet shot, scaled down to 90. The sheets are
    // civil sheets whose labels (C-107 …) start like conflict ids; their shots go all the same.
    for (const Case& c : {Case{4, 3, 87.5}, Case{5, 0, 90}}) {
        TakeoffResult r = withSheets(12);
        for (int k = 1; k <= c.conflicts; ++k)
            r.conflicts.push_back(conflict(k, {{at(k, 5, 5)}, {at(k + 1, 6, 6)}, {at(k + 2, 7, 7)}}));
        int n = 0;
        // Five sheets of three items each would give 15 shots, a sheet view and two items apiece,
        // before the time limit cuts them.
        for (int page = 6; page < 11; ++page)
            for (int k = 0; k < 3; ++k) r.items.push_back(item(++n, "curb", {at(page, 4 + k, 4)}));
        const auto shots = planShots(r, 1, std::vector<PageSize>(13, kSheet));
        std::size_t conflictShots = 0, others = 0;
        // Skips the title card and index in front and the closing card at the end. With at most
        // five conflicts their ids all begin "C-0", which neither "C-107" nor an item's "#" does.
        for (std::size_t i = 2; i + 1 < shots.size(); ++i)
            (shots[i].caption.rfind("C-0", 0) == 0 ? conflictShots : others) += 1;
        EXPECT_EQ(conflictShots, static_cast<std::size_t>(c.conflicts) * 3) << c.conflicts;
        EXPECT_EQ(others, c.sheetShotsLeft) << c.conflicts;
        EXPECT_NEAR(total(shots), c.seconds, 1e-9) << c.conflicts;
        EXPECT_EQ(shots.front().kind, ShotKind::Card);
        EXPECT_EQ(shots[1].caption, "Sheet index");
        EXPECT_EQ(shots.back().title, "Ready to price");
    }
}

TEST(PlanShots, CardsCountInTheSingularAndShowFourTotals) {
    TakeoffResult r = withSheets(2);
    r.items = {item(1, "pipe", {at(0, 1, 1)}), item(2, "pipe", {at(0, 2, 1)})};
    r.items[1].status = "VERIFY";
    r.conflicts = {conflict(1, {{at(0, 1, 1)}, {at(1, 1, 1)}})};
    for (const char* label : {"Pipe", "Curb & gutter", "Signs", "Trees", "Doors"}) {
        CategoryTotal t;
        t.label = label;
        t.display = "12 EA";
        // "Signs" is marked empty and must be passed over, so the fifth total, "Doors", takes the
        // fourth line.
        t.empty = std::string(label) == "Signs";
        r.totals.push_back(t);
    }
    const auto shots = planShots(r, 1, std::vector<PageSize>(3, kSheet));
    EXPECT_EQ(shots.front().lines[2], "1 conflict between sheets");
    EXPECT_EQ(shots.back().lines,
              (std::vector<std::string>{"Pipe: 12 EA", "Curb & gutter: 12 EA", "Trees: 12 EA", "Doors: 12 EA",
                                        "1 row marked VERIFY · 1 conflict to send the engineer"}));
}

TEST(PlanShots, LocationsOffTheOverlayGetNoShot) {
    TakeoffResult r = withSheets(1);
    // With one index page these are overlay pages 6 and -2, and only 0 and 1 exist. Both values
    // lose their shots, so the conflict appears in the cards' counts only.
    r.conflicts = {conflict(1, {{at(5, 1, 1)}, {at(-3, 1, 1)}})};
    Item unknown = item(1, "nonsense", {at(9, 1, 1)});
    unknown.quantityKnown = false;
    // This item is on a real page but a million inches off it, so its shot stays and the view has
    // to be pulled back onto the page.
    r.items = {unknown, item(2, "nonsense", {at(0, 1e6, -1e6)})};
    r.items[1].quantityKnown = false;
    const auto shots = planShots(r, 1, {kSheet, kSheet});
    ASSERT_EQ(captions(shots), (std::vector<std::string>{"card", "Sheet index", "C-101", "#2 Item 2", "card"}));
    // A point far off the page still gives a view on the page.
    const ViewRect& to = shots[3].to;
    EXPECT_GE(to.x, 0);
    EXPECT_LE(to.x + to.w, 2448 + 1e-9);
    EXPECT_GE(to.y, 0);
    // A category without a known label is shown as written.
    EXPECT_EQ(shots[3].sub, "nonsense · quantity not stated on the plans");
    EXPECT_EQ(shots[3].accent, "#616670");  // an unknown category takes the colour of "other"
    // No overlay pages at all: the two cards only.
    EXPECT_EQ(captions(planShots(r, 1, {})), (std::vector<std::string>{"card", "card"}));
}

} // namespace
} // namespace tessary::site
