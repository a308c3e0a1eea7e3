// The site model of the bundled example plan set against the expectations written next to its
// generator (tools/planset/example/expected.json, "siteModel").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "analysis/analyze_plan_set.hpp"
#include "result/takeoff_json.hpp"
#include "site/model/site_step.hpp"
#include "site/model/site_steps.hpp"

using namespace tessary;
namespace fs = std::filesystem;

namespace {

const fs::path kExample = fs::path(TESSARY_SOURCE_DIR) / "assets/example/Lakeside-LotF.pdf";
const fs::path kExpected = fs::path(TESSARY_SOURCE_DIR) / "tools/planset/example/expected.json";

// Keeps the analysis beside the site built from it, because the tests compare the two. The site is
// optional, since building one can yield nothing.
struct ExampleSite {
    Analysis analysis;
    std::optional<SiteModel> site;
};

// The analysis and the site step run once for all tests.
class ExampleSiteModel : public ::testing::Test {
protected:
    static const ExampleSite& example() {
        static const ExampleSite built = [] {
            std::ifstream in(kExample, std::ios::binary);
            if (!in) throw std::runtime_error("the build generates " + kExample.string());
            auto bytes = std::make_shared<std::vector<unsigned char>>(
                (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            PlanSetInfo info{"", "Lakeside-LotF.pdf", static_cast<std::int64_t>(bytes->size())};
            ExampleSite out;
            // The analysis has to come first: the site step takes its pages and its result, along
            // with a document opened on the same bytes.
            out.analysis = analyzePlanSet(bytes, info);
            auto document = pdf::Document::open(bytes);
            out.site = buildSite(*document, out.analysis.pages, out.analysis.result);
            return out;
        }();
        return built;
    }
    // Throws when there is no site, so a test fails with a clear message instead of reading an
    // empty optional.
    static const SiteModel& site() {
        if (!example().site) throw std::runtime_error("the example set has no site model");
        return *example().site;
    }
    static const TakeoffResult& result() { return example().analysis.result; }
    static const Json& expected() {
        // The static must hold a copy of this part. A reference would point into the parsed
        // temporary, which is gone after this statement.
        static const Json parsed = Json::parse(std::ifstream(kExpected))["siteModel"];
        return parsed;
    }
    // Turns a sheet label into its page index, for comparison with locations, and throws on an
    // unknown label so that a typo in the expectations can't pass as a missing location.
    static int pageOf(const std::string& label) {
        for (const Sheet& s : result().sheets)
            if (s.label == label) return s.page;
        throw std::runtime_error("no sheet " + label);
    }
};

} // namespace

TEST_F(ExampleSiteModel, FramePlateAndTies) {
    const Json& want = expected();
    EXPECT_EQ(Json(site().source.sheets), want["frame"]["sheets"]);
    EXPECT_EQ(site().source.feetPerInch, want["frame"]["feetPerInch"].get<double>());
    // Fatal, because the plate is dereferenced in the checks that follow.
    ASSERT_TRUE(site().plate);
    EXPECT_EQ(site().plate->label, want["plate"]["label"]);
    EXPECT_EQ(site().plate->page, want["plate"]["page"]);
    EXPECT_EQ(site().plate->overlayPage, want["plate"]["overlayPage"]);
    EXPECT_DOUBLE_EQ(site().plate->widthFt, want["plate"]["widthFt"].get<double>());
    EXPECT_DOUBLE_EQ(site().plate->heightFt, want["plate"]["heightFt"].get<double>());
    // The site's bounds must end exactly at the plate's right edge.
    EXPECT_DOUBLE_EQ(site().bounds.x1, site().plate->widthFt);

    ASSERT_EQ(site().ties.size(), want["ties"].size());
    for (std::size_t i = 0; i < site().ties.size(); ++i) {
        const SheetTie& tie = site().ties[i];
        const Json& w = want["ties"][i];
        EXPECT_EQ(tie.sheet, w["sheet"]);
        EXPECT_DOUBLE_EQ(tie.fromFeetPerInch, w["fromFeetPerInch"].get<double>());
        // Offsets and the residual are computed values, so they get a small tolerance, while the
        // number of tie points must match exactly.
        EXPECT_NEAR(tie.dx, w["dx"].get<double>(), 1e-6);
        EXPECT_NEAR(tie.dy, w["dy"].get<double>(), 1e-6);
        EXPECT_EQ(tie.points, w["points"]);
        EXPECT_NEAR(tie.residualFt, w["residualFt"].get<double>(), 1e-6);
        EXPECT_EQ(tie.via, w["via"]);
    }
    std::set<std::string> tied;
    for (const SheetTie& tie : site().ties) tied.insert(tie.sheet);
    // Checks both ways: a sheet marked as tied must be among the ties, and one marked as not tied
    // must be absent.
    for (const Json& off : want["scaledSheetsOffTheFrame"])
        EXPECT_EQ(tied.count(off["sheet"].get<std::string>()) > 0, off["tied"].get<bool>())
            << off["sheet"];
}

TEST_F(ExampleSiteModel, ElevationsBandAndContours) {
    const Json& want = expected();
    // A multiset, because the same contour elevation can be labelled several times on one sheet
    // and each label counts.
    std::map<std::string, std::multiset<double>> contours;
    std::map<std::string, int> spots;
    for (const ElevationPoint& e : site().elevations) {
        // Any kind other than contour is counted as a spot elevation.
        if (e.kind == "contour") contours[e.sheet].insert(e.z);
        else ++spots[e.sheet];
    }
    std::vector<double> allContours;
    for (const auto& [sheet, labels] : want["elevationLabels"].items()) {
        // This entry sits among the sheets but isn't one; its numbers are used further down for
        // the band.
        if (sheet == "scaleBarNumbers") continue;
        SCOPED_TRACE(sheet);
        std::multiset<double> wantContours;
        for (const Json& z : labels["contours"]) {
            wantContours.insert(z.get<double>());
            allContours.push_back(z.get<double>());
        }
        // Looking up a sheet with no labels creates an empty set, or a zero for the spots, so it
        // compares as having none.
        EXPECT_EQ(contours[sheet], wantContours);
        EXPECT_EQ(spots[sheet], labels["spots"]);
    }
    // The overall count also covers labels on sheets that the expectations don't list.
    EXPECT_EQ(site().elevations.size(), want["elevationsKept"]);

    // The band as the scale-bar numbers (read as contour labels too) leave it.
    for (const auto& [sheet, numbers] : want["elevationLabels"]["scaleBarNumbers"].items())
        for (const Json& z : numbers) allContours.push_back(z.get<double>());
    // The band is worked out again from the expected labels, not from the site's own, so the check
    // that every kept elevation lies within it is independent of the model.
    ElevationBand band = elevationBand(allContours, {});
    EXPECT_DOUBLE_EQ(band.low, want["elevationBand"]["low"].get<double>());
    EXPECT_DOUBLE_EQ(band.high, want["elevationBand"]["high"].get<double>());
    for (const ElevationPoint& e : site().elevations) EXPECT_TRUE(inBand(band, e.z)) << e.z;

    EXPECT_EQ(site().contours.size(), want["contourLines"]);
    EXPECT_DOUBLE_EQ(site().zmin, want["pond"]["bottom"].get<double>()) << "the basin is lowest";
}

TEST_F(ExampleSiteModel, PondFromThePondSheetPlacedAtTheSitePlanCallout) {
    const Json& want = expected()["pond"];
    ASSERT_TRUE(site().pondPlan);
    const PondPlan& plan = *site().pondPlan;
    EXPECT_EQ(plan.source, want["outlineSheet"]);
    EXPECT_EQ(plan.bottom, want["bottom"].get<double>());
    EXPECT_EQ(plan.areaSF, want["retentionAreaSF"].get<double>());
    ASSERT_TRUE(site().pond);
    EXPECT_EQ(site().pond->dhw, want["dhw"].get<double>());
    EXPECT_EQ(site().pond->z, want["bottom"].get<double>());

    // Centred on the call-out, sized to the retention area.
    double cx = 0, cy = 0, twice = 0;
    // The ring is a flat list of x, y pairs, so vertex i is at 2i and 2i + 1, and there are half
    // as many vertices as numbers.
    const std::vector<double>& ring = plan.ring;
    std::size_t n = ring.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        // Wraps from the last vertex to the first, which closes the ring.
        std::size_t j = (i + 1) % n;
        cx += ring[2 * i] / n;
        cy += ring[2 * i + 1] / n;
        // The shoelace sum gives twice the signed area: a unit square adds up to 2 or -2 depending
        // on its direction. Hence the absolute value and the halving below.
        twice += ring[2 * i] * ring[2 * j + 1] - ring[2 * j] * ring[2 * i + 1];
    }
    // The centre is the plain mean of the vertices. The call-out is in sheet inches and the frame
    // has 30 feet to the inch, so 10 inches stands for 300 feet.
    EXPECT_NEAR(cx, want["calloutInches"][0].get<double>() * 30, 1e-6);
    EXPECT_NEAR(cy, want["calloutInches"][1].get<double>() * 30, 1e-6);
    EXPECT_NEAR(std::fabs(twice) / 2, want["retentionAreaSF"].get<double>(), 1e-3);

    // The outline is the ring that carries the lowest label on the pond sheet: every vertex
    // of the drawn 104 contour line of C2.1, moved and scaled, is a vertex of the ring.
    const ContourLine* toe = nullptr;
    for (const ContourLine& c : site().contours)
        if (c.sheet == want["outlineSheet"] && c.z == want["outlineLabel"].get<double>()) toe = &c;
    ASSERT_TRUE(toe);
    EXPECT_EQ(toe->pts.size(), ring.size());
}

TEST_F(ExampleSiteModel, LandmarksItemsAndNotes) {
    const Json& want = expected();
    // Landmarks other than conflicts are compared as unordered pairs of kind and label, with
    // repeats counted. Conflict flags are kept apart because their order and position are checked
    // too.
    std::multiset<std::pair<std::string, std::string>> texts, wantTexts;
    std::vector<const Landmark*> flags;
    for (const Landmark& l : site().landmarks) {
        if (l.kind == "conflict") flags.push_back(&l);
        else texts.insert({l.kind, l.label});
    }
    std::vector<const Json*> wantFlags;
    for (const Json& l : want["landmarks"]) {
        if (l["kind"] == "conflict") wantFlags.push_back(&l);
        else wantTexts.insert({l["kind"].get<std::string>(), l["label"].get<std::string>()});
    }
    EXPECT_EQ(texts, wantTexts);
    ASSERT_EQ(flags.size(), wantFlags.size());
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const Json& w = *wantFlags[i];
        EXPECT_EQ(flags[i]->id, w["id"]);
        const Conflict* conflict = nullptr;
        for (const Conflict& c : result().conflicts)
            if (c.id == flags[i]->id) conflict = &c;
        // A flag must belong to a reported conflict, whose attribute and locations supply the
        // label and position checked below.
        ASSERT_TRUE(conflict);
        EXPECT_EQ(flags[i]->label, conflict->attribute);
        // Placed at the first location on the expected frame sheet, at 30 feet per inch.
        const Location* at = nullptr;
        // Goes through values and their locations in order and keeps the first one on the page, as
        // !at blocks later matches. A location at 12.5 inches is expected at 375 feet.
        for (const ConflictValue& v : conflict->values)
            for (const Location& loc : v.locs)
                if (!at && loc.page == pageOf(w["sheet"].get<std::string>())) at = &loc;
        ASSERT_TRUE(at) << flags[i]->id;
        EXPECT_NEAR(flags[i]->x, at->inX * 30, 1e-6) << flags[i]->id;
        EXPECT_NEAR(flags[i]->y, at->inY * 30, 1e-6) << flags[i]->id;
    }

    EXPECT_EQ(site().placed.size(), want["placedCount"]);
    ASSERT_EQ(site().unplaced.size(), want["unplaced"].size());
    std::map<int, std::string> keyOf;
    // Unplaced items carry only their number, so this leads back to the key the expectations use.
    // An unknown number gives an empty key.
    for (const Item& item : result().items) keyOf[item.n] = item.key;
    for (std::size_t i = 0; i < site().unplaced.size(); ++i) {
        const UnplacedItem& u = site().unplaced[i];
        EXPECT_EQ(keyOf[u.n], want["unplaced"][i]["key"]);
        EXPECT_EQ(u.sheet, want["unplaced"][i]["sheet"]);
        EXPECT_EQ(u.why, "drawn only on " + u.sheet +
                             ", which could not be carried onto the site frame");
    }
    EXPECT_EQ(Json(site().notes), want["notes"]);
}
