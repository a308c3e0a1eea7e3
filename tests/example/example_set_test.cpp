// The bundled example plan set analysed end to end and checked against the expectations
// written next to its generator (tools/planset/example/expected.json).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "analysis/analyze_plan_set.hpp"
#include "deliverables/brand_assets.hpp"
#include "deliverables/pdf_reading.hpp"
#include "deliverables/summary/summary_pdf.hpp"
#include "result/categories.hpp"
#include "result/takeoff_json.hpp"

using namespace tessary;
namespace fs = std::filesystem;

namespace {

const fs::path kExample = fs::path(TESSARY_SOURCE_DIR) / "assets/example/Lakeside-LotF.pdf";
const fs::path kExpected = fs::path(TESSARY_SOURCE_DIR) / "tools/planset/example/expected.json";

// The analysis runs once for all tests; a missing example file fails every test.
class ExampleSet : public ::testing::Test {
protected:
    // The local static is filled on the first call and shared afterwards. If the lambda throws,
    // the static stays unset, so the next test tries again and fails with the same message.
    static const TakeoffResult& result() {
        static const TakeoffResult analysed = [] {
            std::ifstream in(kExample, std::ios::binary);
            if (!in) throw std::runtime_error("the build generates " + kExample.string());
            auto bytes = std::make_shared<std::vector<unsigned char>>(
                (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            PlanSetInfo info{"", "Lakeside-LotF.pdf", static_cast<std::int64_t>(bytes->size())};
            // Only the result is kept; the rest of the analysis is dropped here.
            return analyzePlanSet(bytes, info).result;
        }();
        return analysed;
    }
    // The reference is const, and operator[] on a const Json needs the key to exist. Optional keys
    // must therefore go through contains() or value(), as the tests below do.
    static const Json& expected() {
        static const Json parsed = Json::parse(std::ifstream(kExpected));
        return parsed;
    }
};

// Gives each sheet once, in order of first appearance: locations on A, B, A give A, B. The order
// counts, because callers compare the list with an ordered one.
std::vector<std::string> sheetsOf(const std::vector<Location>& locs) {
    std::vector<std::string> out;
    for (const Location& l : locs)
        if (std::find(out.begin(), out.end(), l.sheet) == out.end()) out.push_back(l.sheet);
    return out;
}

} // namespace

TEST_F(ExampleSet, SheetIndexReadsEveryTitleBlock) {
    const Json& want = expected()["sheets"];
    // The loop indexes the result by the expected size, so a mismatch has to stop the test here.
    ASSERT_EQ(result().sheets.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Sheet& s = result().sheets[i];
        SCOPED_TRACE(want[i]["label"].get<std::string>());
        EXPECT_EQ(s.number, want[i]["number"]);
        EXPECT_EQ(s.title, want[i]["title"]);
        // A sheet without a scale is turned into a JSON null so that it can equal the null in the
        // expectations.
        EXPECT_EQ(s.scale ? Json(*s.scale) : Json(nullptr), want[i]["scale"]);
        EXPECT_EQ(s.kind, want[i]["kind"]);
        EXPECT_DOUBLE_EQ(s.widthIn, want[i]["widthIn"].get<double>());
        EXPECT_DOUBLE_EQ(s.heightIn, want[i]["heightIn"].get<double>());
        EXPECT_EQ(s.label, want[i]["label"]);
    }
    EXPECT_EQ(result().planSet.name, expected()["planSet"]["name"]);
    EXPECT_EQ(result().planSet.pages, expected()["planSet"]["pages"]);
}

TEST_F(ExampleSet, EveryPlacedItemIsFoundAsListed) {
    // The pointers refer to items inside the static result, which outlives the map. A repeated key
    // overwrites the earlier entry, so the lookups below can't show duplicates; the item count at
    // the end does.
    std::map<std::string, const Item*> byKey;
    for (const Item& item : result().items)
        byKey[item.key] = &item;
    std::set<std::string> expectedKeys;
    for (const auto& [group, items] : expected()["items"].items()) {
        for (const Json& want : items) {
            const std::string key = want["key"];
            expectedKeys.insert(key);
            SCOPED_TRACE(group + " " + key);
            auto found = byKey.find(key);
            if (found == byKey.end()) {
                // A missing item is recorded and skipped rather than ending the test, so one run
                // lists every missing key.
                ADD_FAILURE() << "not found";
                continue;
            }
            const Item& got = *found->second;
            EXPECT_EQ(got.mark, want["mark"]);
            EXPECT_EQ(got.category, want["category"]);
            EXPECT_EQ(got.description, want["description"]);
            EXPECT_EQ(got.dimensions, want["dimensions"]);
            EXPECT_EQ(got.spec, want["spec"]);
            EXPECT_DOUBLE_EQ(got.quantity, want["quantity"].get<double>());
            EXPECT_EQ(got.quantityKnown, want["quantityKnown"]);
            EXPECT_EQ(got.work, want["work"]);
            EXPECT_EQ(got.unit, want["unit"]);
            EXPECT_EQ(got.sheets, want["sheets"].get<std::vector<std::string>>());
            EXPECT_EQ(got.status, want["status"]);
            EXPECT_EQ(got.reason, want["reason"]);
            EXPECT_EQ(got.source, want["source"]);
            // An absent flag counts as false on both sides, so the expectations need to mention it
            // only for existing work.
            EXPECT_EQ(got.existing.value_or(false), want.value("existing", false));
            // The note is compared only where the expectations give one; a missing note then
            // counts as empty.
            if (want.contains("note")) {
                EXPECT_EQ(got.note.value_or(""), want["note"]);
            }
        }
    }
    // The opposite direction: the loop above finds listed items that are missing, this one finds
    // items that nobody listed.
    for (const Item& item : result().items)
        EXPECT_TRUE(expectedKeys.count(item.key)) << "unexpected item " << item.key;
    EXPECT_EQ(result().items.size(), expected()["itemCount"].get<std::size_t>());
}

TEST_F(ExampleSet, ExactlyTheDeliberateConflictsAreReported) {
    const Json& want = expected()["conflicts"];
    // Conflicts are paired by position, so their order is part of the expectation. A wrong count
    // prints all the conflicts found, since the pairs would no longer line up.
    ASSERT_EQ(result().conflicts.size(), want.size()) << Json(result().conflicts).dump(2);
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Conflict& c = result().conflicts[i];
        SCOPED_TRACE(want[i]["id"].get<std::string>());
        EXPECT_EQ(c.id, want[i]["id"]);
        EXPECT_EQ(c.kind, want[i]["kind"]);
        EXPECT_EQ(c.attribute, want[i]["attribute"]);
        EXPECT_EQ(c.subject, want[i]["subject"]);
        EXPECT_EQ(c.severity, want[i]["severity"]);
        // Headline and delta are checked only for the conflicts whose expectation spells them out.
        if (want[i].contains("headline")) {
            EXPECT_EQ(c.headline, want[i]["headline"]);
        }
        if (want[i].contains("delta")) {
            EXPECT_EQ(c.delta, want[i]["delta"]);
        }
        // Guards the indexing of the expected values in the loop below.
        ASSERT_EQ(c.values.size(), want[i]["values"].size());
        for (std::size_t v = 0; v < c.values.size(); ++v) {
            EXPECT_EQ(c.values[v].value, want[i]["values"][v]["value"]);
            EXPECT_EQ(c.values[v].display, want[i]["values"][v]["display"]);
            EXPECT_EQ(sheetsOf(c.values[v].locs),
                      want[i]["values"][v]["sheets"].get<std::vector<std::string>>());
        }
    }
}

TEST_F(ExampleSet, SiteDataTotalsTruthAndNotes) {
    const Json& areas = expected()["areas"];
    ASSERT_EQ(result().areas.size(), areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        EXPECT_EQ(result().areas[i].label, areas[i]["label"]);
        EXPECT_DOUBLE_EQ(result().areas[i].value, areas[i]["value"].get<double>());
        EXPECT_EQ(result().areas[i].unit, areas[i]["unit"]);
        EXPECT_EQ(result().areas[i].loc.sheet, areas[i]["sheet"]);
    }
    for (const Json& want : expected()["totals"]) {
        // Totals are found by category, so their order is free, unlike the areas above, which are
        // matched by position.
        auto it =
            std::find_if(result().totals.begin(), result().totals.end(),
                         [&](const CategoryTotal& t) { return t.category == want["category"]; });
        // Has to be fatal, because the iterator is dereferenced on the next line.
        ASSERT_NE(it, result().totals.end()) << want["category"];
        SCOPED_TRACE(it->category);
        EXPECT_EQ(it->rows, want["rows"]);
        EXPECT_EQ(it->verify, want["verify"]);
        EXPECT_EQ(it->unknown, want["unknown"]);
        EXPECT_EQ(it->display, want["display"]);
        EXPECT_EQ(it->empty, want["empty"]);
    }
    // This copy is not const, so looking up a field it lacks yields null and fails the comparison
    // instead of being undefined.
    Json truth = Json(result().truth);
    for (const auto& [key, value] : expected()["truth"].items())
        EXPECT_EQ(truth[key], value) << key;
    EXPECT_EQ(result().notes, expected()["notes"].get<std::vector<std::string>>());
}

TEST_F(ExampleSet, ResultHoldsWhatReadersRelyOn) {
    std::set<std::string> labels;
    for (const Sheet& s : result().sheets)
        labels.insert(s.label);
    for (std::size_t i = 0; i < result().items.size(); ++i) {
        const Item& item = result().items[i];
        // Item numbers run from 1 without gaps in list order: the item at index 0 has n = 1.
        EXPECT_EQ(item.n, static_cast<int>(i) + 1);
        EXPECT_FALSE(item.locs.empty()) << item.key;
        EXPECT_NE(categoryInfo(item.category), nullptr) << item.category;
        // Every location must name a label from the sheet index, or a reader could not be led from
        // the item to its sheet.
        for (const Location& l : item.locs)
            EXPECT_TRUE(labels.count(l.sheet)) << l.sheet;
    }
    for (std::size_t i = 0; i < result().conflicts.size(); ++i) {
        // Ids count from 1 and are padded to two digits: index 8 gives C-09 and index 9 gives
        // C-10.
        std::string id = (i + 1 < 10 ? "C-0" : "C-") + std::to_string(i + 1);
        EXPECT_EQ(result().conflicts[i].id, id);
        for (const ConflictValue& v : result().conflicts[i].values)
            for (const Location& l : v.locs)
                EXPECT_TRUE(labels.count(l.sheet)) << l.sheet;
    }
}

TEST_F(ExampleSet, SummaryListsTheFirstConflictsAndAnUnstatedQuantityAsNotStated) {
    const auto& items = result().items;
    // Takes the first item not counted in EA whose quantity is unknown and still to be verified.
    // The example set must hold one, or the text checks below would have nothing to look for.
    const auto unstated = std::find_if(items.begin(), items.end(), [](const Item& i) {
        return i.unit != "EA" && !i.quantityKnown && i.status == "VERIFY";
    });
    ASSERT_NE(unstated, items.end());
    // With -raw, pdftotext keeps the order of the page's content stream, which the searches need:
    // they expect an id next to its headline and a description next to its quantity.
    const std::string text = tessary::testing::runOnPdf(
        "pdftotext -raw", writeSummaryPdf(result(), loadBrandAssets(), 41000), nullptr, "-");
    ASSERT_GE(result().conflicts.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Conflict& conflict = result().conflicts[i];
        // Only the first 40 characters of the headline are sought, so a line break further on does
        // no harm. A shorter headline is used whole, as substr stops at the end.
        EXPECT_NE(text.find(conflict.id + " " + conflict.headline.substr(0, 40)), std::string::npos)
            << conflict.id << "\n"
            << text;
    }
    EXPECT_NE(text.find(unstated->description + " not stated · verify"), std::string::npos) << text;
    // An unknown quantity must not appear as a plain zero, which would read as a measured amount.
    EXPECT_EQ(text.find(unstated->description + " 0 "), std::string::npos) << text;
}
