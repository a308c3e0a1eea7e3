#include <gtest/gtest.h>

#include "common/numbers.hpp"
#include "result/categories.hpp"
#include "result/index_page_count.hpp"
#include "result/takeoff_json.hpp"

using namespace tessary;

namespace {

Location sampleLoc() {
    Location l;
    l.page = 1;
    l.sheet = "C-1 (2)";
    l.x = 100.5;
    l.y = 200;
    l.x0 = 90;
    l.y0 = 195;
    l.x1 = 111;
    l.y1 = 205;
    l.inX = 0.04;
    l.inY = 12;
    l.text = "CB-1";
    return l;
}

std::vector<std::string> keys(const Json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

} // namespace

TEST(TakeoffRecord, LocationTexts) {
    Location l = sampleLoc();
    l.inX = round1(0.04);
    EXPECT_EQ(formatLocation(l), "C-1 (2) @ 0.0 in right, 12.0 in down");
    EXPECT_EQ(locationLabel(l), "C-1 (2) \u00B7 0.0 in right, 12.0 in down");
}

TEST(TakeoffRecord, JsonKeepsFieldOrderAndOmitsAbsentOptionals) {
    Item item;
    item.key = "CB-1";
    item.mark = "CB-1";
    item.category = "drainage";
    item.quantity = 2;
    item.locs = {sampleLoc()};
    item.sheets = {"C-1 (2)"};
    item.source = "tag";
    item.n = 1;
    Json j(item);
    EXPECT_EQ(keys(j), (std::vector<std::string>{"key", "mark", "category", "description",
                                                 "dimensions", "spec", "quantity", "quantityKnown",
                                                 "work", "unit", "sheets", "locs", "status", "reason",
                                                 "source", "n"}));
    EXPECT_EQ(j["quantity"].dump(), "2") << "integral numbers are written without a fraction";
    item.note = "Counted once";
    item.existing = true;
    Json withOptionals(item);
    EXPECT_EQ(keys(withOptionals)[14], "note");
    EXPECT_EQ(keys(withOptionals)[16], "existing");
    EXPECT_EQ(withOptionals.get<Item>().existing, true);

    TakeoffResult r;
    r.items = {item};
    Sheet s;
    s.label = "A-1";
    r.sheets = {s};
    Json whole(r);
    EXPECT_EQ(keys(whole), (std::vector<std::string>{"engineVersion", "planSet", "sheets", "items",
                                                     "conflicts", "totals", "truth", "areas",
                                                     "notes", "startedAt", "finishedAt",
                                                     "elapsedMs"}));
    EXPECT_EQ(whole["engineVersion"], "1.0.0");
    EXPECT_TRUE(whole["sheets"][0]["scale"].is_null());
    EXPECT_EQ(Json(whole.get<TakeoffResult>()).dump(), whole.dump()) << "reads back unchanged";
}

TEST(TakeoffRecord, CategoryTableOrderAndScreenColours) {
    const auto& table = categoryTable();
    ASSERT_EQ(table.size(), 16u);
    EXPECT_EQ(table.front().key, "drainage");
    EXPECT_EQ(table.back().key, "other");
    ASSERT_NE(categoryInfo("striping"), nullptr);
    EXPECT_EQ(screenColor(*categoryInfo("striping")), (std::array<int, 3>{184, 135, 23}));
    EXPECT_EQ(screenColor(*categoryInfo("drainage")), (std::array<int, 3>{31, 77, 140}));
    EXPECT_EQ(categoryInfo("roofing"), nullptr);
}

TEST(IndexPageCount, TwentySixSheetsOnTheFirstPageAndFortyOnEachFurther) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {26, 1}, {27, 2}, {66, 2}, {67, 3}, {106, 3}, {107, 4}};
    for (const auto& [sheets, pages] : cases) {
        TakeoffResult result;
        result.sheets.resize(static_cast<size_t>(sheets));
        EXPECT_EQ(indexPageCount(result), pages) << sheets << " sheets";
    }
}
