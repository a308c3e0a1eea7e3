// End to end through `tessary serve`: sign in, upload the example, follow the run's events to
// "Delivered", list the plan set, download the five files and find them in the deliverables
// folder too.
#include <gtest/gtest.h>

#include "app/fixtures/store_fixture.hpp"
#include "app/pipeline/sha256.hpp"
#include "serve_process.hpp"

using namespace tessary;
using namespace tessary::testing;
namespace fs = std::filesystem;

namespace {

// The events of a stream as (event, data) pairs.
std::vector<std::pair<std::string, Json>> eventsOf(const std::string& stream) {
    std::vector<std::pair<std::string, Json>> events;
    std::size_t at = 0;
    for (std::size_t end; (end = stream.find("\n\n", at)) != std::string::npos; at = end + 2) {
        const std::string block = stream.substr(at, end - at);
        const std::size_t data = block.find("\ndata: ");
        if (block.rfind("event: ", 0) != 0 || data == std::string::npos) continue;
        events.emplace_back(block.substr(7, data - 7), Json::parse(block.substr(data + 7)));
    }
    return events;
}

} // namespace

TEST(ServeRun, TheExampleRunsToDeliveredAndItsFilesMatchTheManifest) {
    TempFolder dir;
    Service service(dir.path() / "data", dir.path() / "home");
    ASSERT_GT(service.port(), 0);
    const auto [token, account] = service.signIn("dana@example.com");
    const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
    auto c = service.client();
    c.set_read_timeout(900);

    auto example = c.Get("/example/Lakeside-LotF.pdf");
    ASSERT_EQ(example->status, 200);
    auto started = c.Post("/engine/runs?fileName=Lakeside-LotF.pdf", bearer, example->body, "application/pdf");
    ASSERT_EQ(started->status, 202) << started->body;
    const std::string runId = Json::parse(started->body)["run"];
    EXPECT_EQ(c.Post("/engine/runs?fileName=again.pdf", bearer, example->body, "application/pdf")->status, 409);

    auto stream = c.Get("/engine/runs/" + runId + "/events", bearer);
    ASSERT_EQ(stream->status, 200);
    EXPECT_EQ(stream->get_header_value("Content-Type"), "text/event-stream");
    const auto events = eventsOf(stream->body);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().first, "stage");
    const auto& finalStage = events[events.size() - 2];
    EXPECT_EQ(finalStage.second["step"], "done");
    EXPECT_EQ(finalStage.second["message"], "Delivered");
    ASSERT_EQ(events.back().first, "outcome") << events.back().second;
    const Json& outcome = events.back().second;
    EXPECT_EQ(outcome["pending"], nullptr);
    EXPECT_EQ(outcome["answer"]["ok"], true);

    const Json sets = Json::parse(c.Get("/engine/sets", bearer)->body);
    ASSERT_EQ(sets.size(), 1u);
    const Json& version = sets[0]["versions"][0];
    EXPECT_EQ(version["n"], 1);
    EXPECT_EQ(version["delivered"], true);
    ASSERT_TRUE(version["folder"].is_string());
    const fs::path folder = version["folder"].get<std::string>();
    EXPECT_EQ(folder.parent_path().parent_path(), dir.path() / "home" / "Documents" / "Tessary");
    ASSERT_EQ(version["files"].size(), 5u);
    for (const Json& file : version["files"]) {
        const std::string name = file["name"];
        auto bytes = c.Get("/engine/files/" + sets[0]["id"].get<std::string>() + "/v1/" + name, bearer);
        ASSERT_EQ(bytes->status, 200) << name;
        EXPECT_EQ(sha256Hex(bytes->body), file["sha256"]) << name;
        std::ifstream in(folder / name, std::ios::binary);
        EXPECT_EQ(sha256Hex(std::string(std::istreambuf_iterator<char>(in), {})), file["sha256"]) << name;
    }
}
