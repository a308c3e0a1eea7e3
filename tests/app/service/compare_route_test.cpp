// GET /engine/compare/{id}/v{a}/v{b} through the service's request handler: two stored versions
// of the signed-in account's plan set compared, and every refusal one JSON sentence.
#include <gtest/gtest.h>

#include "app/fixtures/store_fixture.hpp"
#include "app/service/engine_routes.hpp"

using namespace tessary;
using tessary::testing::TempFolder;

namespace {

Sheet sheet(int page, const std::string& number, const std::string& print) {
    Sheet s;
    s.page = page;
    s.number = number;
    s.title = "PLAN " + number;
    s.label = number;
    s.fingerprint = print;
    return s;
}

// Key, mark, category and location are fixed, so the signs of two versions can be recognised as
// the same item and differ only in quantity.
Item sign(int n, double quantity) {
    Item i;
    i.n = n;
    i.key = i.mark = "R7-8";
    i.category = "signs";
    i.description = "Sign";
    i.quantity = quantity;
    Location loc;
    loc.sheet = "C5.0";
    loc.page = 1;
    i.locs = {loc};
    return i;
}

VersionRecord version(int n, std::vector<Sheet> sheets, double signs) {
    VersionRecord v;
    v.n = n;
    v.createdAt = "2026-12-14T07:44:05.123Z";
    // The sheet count is read before the next line moves sheets away; the other way round it would
    // no longer be reliable.
    v.result.planSet = {"Lakeside", "Lakeside.pdf", 1234, static_cast<int>(sheets.size())};
    v.result.sheets = std::move(sheets);
    v.result.items = {sign(1, signs)};
    return v;
}

// Member order matters: store lives inside folder, and routes is built from store and runs, so
// each must be declared after what it uses. Destruction runs in reverse, which removes the
// temporary folder last.
struct Routes {
    TempFolder folder;
    LocalStore store{folder.path() / "store"};
    RunRegistry runs{store, std::nullopt, {}, {}};
    EngineRoutes routes{store,
                        [](const std::string& token) -> std::optional<SignedInUser> {
                            if (token == "token-a") return SignedInUser{"user-a", "a@x", "acct-a"};
                            if (token == "token-b") return SignedInUser{"user-b", "b@x", "acct-b"};
                            return std::nullopt;
                        },
                        runs, folder.path() / "uploads"};

    Routes() {
        StoredPlanSet set = tessary::testing::planSet("set1", "acct-a", "2026-12-14T07:44:05.123Z");
        // Between the versions, sheet C5.0 changes its fingerprint from b to c while C1.0 keeps a,
        // and the sign count goes from 4 to 6. That is the one revised sheet and one changed count
        // the headline reports.
        set.versions = {version(1, {sheet(0, "C1.0", "a"), sheet(1, "C5.0", "b")}, 4),
                        version(2, {sheet(0, "C1.0", "a"), sheet(1, "C5.0", "c")}, 6)};
        store.putPlanSet(set);
    }

    HttpResponse get(const std::string& path, const std::string& token,
                     const std::string& method = "GET", const std::string& rawPath = "") const {
        HttpRequest request;
        request.method = method;
        request.path = path;
        request.rawPath = rawPath;
        // An empty token sends no authorization header at all, which is a different case from a
        // token nobody holds.
        if (!token.empty()) request.headers["authorization"] = "Bearer " + token;
        // The result is dereferenced directly, so the path must be one that handle() gives an
        // answer for.
        return *routes.handle(request);
    }
};

} // namespace

TEST(CompareRoute, ComparesTwoStoredVersionsOfTheAccountsPlanSet) {
    const Routes r;
    const HttpResponse response = r.get("/engine/compare/set1/v1/v2", "token-a");
    ASSERT_EQ(response.status, 200) << response.body;
    const Json body = Json::parse(response.body);
    EXPECT_EQ(body["headline"], "1 sheet revised, 1 count changed");
    EXPECT_EQ(body["items"][0]["before"]["quantity"], 4);
    EXPECT_EQ(body["items"][0]["after"]["quantity"], 6);
    EXPECT_EQ(body["items"][0]["after"]["loc"]["sheet"], "C5.0");

    // The order in the path decides which side is "before": with v2 first, its 6 signs become the
    // starting quantity, and nothing is sorted by version number. A version compared with itself
    // is allowed and shows no changes.
    const Json backwards = Json::parse(r.get("/engine/compare/set1/v2/v1", "token-a").body);
    EXPECT_EQ(backwards["items"][0]["before"]["quantity"], 6) << "a is the older side as asked";
    EXPECT_EQ(Json::parse(r.get("/engine/compare/set1/v2/v2", "token-a").body)["headline"],
              "No changes");
}

TEST(CompareRoute, RefusalsAreOneSentence) {
    const Routes r;
    struct Case {
        const char* path;
        const char* token;
        const char* method;
        const char* rawPath;
        int status;
        const char* sentence;
    };
    // Another account's plan set gets the same answer as one that doesn't exist, so the reply
    // doesn't reveal that it is there. Version 9 is well formed but not stored, so it has its own
    // sentence, whereas v0 and a number too large for a 32-bit int are not comparisons at all. In
    // the set%31 case the decoded path is fine, and it is the raw spelling that gets it refused.
    const Case cases[] = {
        {"/engine/compare/set1/v1/v2", "", "GET", "", 401, "Sign in to see your plan sets."},
        {"/engine/compare/set1/v1/v2", "token-x", "GET", "", 401, "Sign in to see your plan sets."},
        {"/engine/compare/set1/v1/v2", "token-b", "GET", "", 404, "There is no such plan set."},
        {"/engine/compare/nope/v1/v2", "token-a", "GET", "", 404, "There is no such plan set."},
        {"/engine/compare/set1/v1/v9", "token-a", "GET", "", 404,
         "This plan set has no version 9."},
        {"/engine/compare/set1/v0/v2", "token-a", "GET", "", 404, "There is no such comparison."},
        {"/engine/compare/set1/v1", "token-a", "GET", "", 404, "There is no such comparison."},
        {"/engine/compare/set1/v1/v99999999999", "token-a", "GET", "", 404,
         "There is no such comparison."},
        {"/engine/compare/../v1/v2", "token-a", "GET", "", 404, "There is no such comparison."},
        {"/engine/compare/set1/v1/v2", "token-a", "GET", "/engine/compare/set%31/v1/v2", 404,
         "There is no such comparison."},
        {"/engine/compare/set1/v1/v2", "token-a", "POST", "", 404, "There is nothing here."},
    };
    for (const Case& c : cases) {
        const HttpResponse response = r.get(c.path, c.token, c.method, c.rawPath);
        EXPECT_EQ(response.status, c.status) << c.path << " " << c.token;
        // Whole bodies are compared, so a refusal may carry nothing besides its message.
        EXPECT_EQ(Json::parse(response.body), Json({{"message", c.sentence}})) << c.path;
    }
}
