// Counts on real plan sets drawn by other offices (tests/corpus/real, counted by hand): per set,
// the schedule rows read against the rows the schedules hold, the drawn tags counted against
// the tags drawn, the "never placed" conflicts raised for marks that are placed or are no
// marks at all, and whether a set whose drawings were not counted says so in plain words.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "analysis/analyze_plan_set.hpp"
#include "analysis/read_drawings.hpp"
#include "detect/drawn_readings.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {
namespace {

namespace fs = std::filesystem;


struct SetFigures {
    std::string name;
    int scheduleRows = 0, rowsRead = 0;
    int tagsDrawn = 0, tagsCounted = 0;
    int falseNeverPlaced = 0;
    bool saysUncounted = false;
};

// Every word on what the drawings leave uncounted ends by asking for a count by hand.
bool saysSo(const std::vector<std::string>& texts) {
    return std::any_of(texts.begin(), texts.end(),
                       [](const std::string& t) { return t.ends_with("by hand."); });
}

SetFigures figuresOf(const fs::path& folder) {
    std::ifstream truthFile(folder / "truth.json");
    const Json truth = Json::parse(truthFile);
    std::ifstream pdf(folder / "plans.pdf", std::ios::binary);
    auto bytes = std::make_shared<const std::vector<unsigned char>>(
        std::istreambuf_iterator<char>(pdf), std::istreambuf_iterator<char>());
    const Analysis run = analyzePlanSet(bytes, {"", "plans.pdf", 1}, {}, 1);
    const TakeoffResult& result = run.result;

    SetFigures f{folder.filename().string()};
    // Hand counts: rows of each key per schedule page, tags of each mark per page.
    std::map<std::pair<int, std::string>, int> rowsOfKey, tagsOfMark;
    std::set<std::string> keys, drawnMarks;
    for (const Json& s : truth.at("schedules"))
        for (const Json& r : s.at("rows")) {
            const std::string key = r.at("key").get<std::string>();
            rowsOfKey[{s.at("page").get<int>(), key}] += r.value("qty", 1);
            keys.insert(key);
        }
    for (const Json& t : truth.at("tags")) {
        tagsOfMark[{t.at("page").get<int>(), t.at("mark").get<std::string>()}] +=
            t.at("count").get<int>();
        drawnMarks.insert(t.at("mark").get<std::string>());
    }

    // The schedules as detection reads them (a row standing for several of a drawn table's
    // rows by its quantity), and each placement of a mark on the plans.
    const DetectionContext context(run.pages, result.sheets);
    const ScheduleReading schedules = readSchedulesAsDrawn(
        context, readSchedules(context), readDrawingsDetectionNeeds(bytes, run.pages));
    std::map<std::pair<int, std::string>, int> readRows, placements;
    for (const ScheduleRow& row : schedules.rows)
        readRows[{row.loc.page + 1, row.mark}] +=
            static_cast<int>(scheduleQuantity(row).value_or(1));
    for (const Item& item : result.items)
        for (const Location& loc : item.locs)
            ++placements[{loc.page + 1, item.key}];
    for (const auto& [at, rows] : rowsOfKey) {
        f.scheduleRows += rows;
        f.rowsRead += std::min(rows, readRows[at]);
    }
    for (const auto& [at, drawn] : tagsOfMark) {
        f.tagsDrawn += drawn;
        f.tagsCounted += std::min(drawn, placements[at]);
    }
    for (const Conflict& c : result.conflicts)
        f.falseNeverPlaced +=
            c.kind == "not-on-plans" && (drawnMarks.count(c.subject) || !keys.count(c.subject));
    f.saysUncounted = saysSo(result.notes) && saysSo(result.truth.misses);
    return f;
}

std::string share(int part, int whole) {
    return whole ? fmt::format("{:>3}/{:<3} {:>5.1f} %", part, whole, 100.0 * part / whole)
                 : "     —      ";
}

TEST(CountsOnRealSets, RowsReadTagsCountedAndHonestSilencePerSet) {
    const fs::path root = fs::path(TESSARY_SOURCE_DIR) / "tests" / "corpus" / "real";
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory()) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());

    std::cout << fmt::format("{:<26} {:<17} {:<17} {:<12} {}\n", "set", "schedule rows read",
                             "tags counted", "false unplaced", "says what was not counted");
    for (const fs::path& folder : folders) {
        const SetFigures f = figuresOf(folder);
        std::cout << fmt::format("{:<26} {:<18} {:<17} {:<14} {}\n", f.name,
                                 share(f.rowsRead, f.scheduleRows),
                                 share(f.tagsCounted, f.tagsDrawn), f.falseNeverPlaced,
                                 f.saysUncounted ? "yes" : "no");
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.falseNeverPlaced, 0);
        EXPECT_GE(f.rowsRead, 0.95 * f.scheduleRows);
        if (f.tagsDrawn > 0)
            EXPECT_GE(f.tagsCounted, 0.9 * f.tagsDrawn);
        else
            EXPECT_TRUE(f.saysUncounted);
    }
}

} // namespace
} // namespace tessary
