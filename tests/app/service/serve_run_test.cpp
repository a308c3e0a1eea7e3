// End to end through `tessary serve`: sign in, upload the example, follow the run's events to
// "Delivered", list the plan set, download the five files and find them in the deliverables
// folder too.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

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

// A web API that refuses the first delivery and records every later one.
class RefusingWebApi {
public:
    RefusingWebApi() {
        server_.Post("/api/deliver", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            const int seen = static_cast<int>(tokens_.size()) + 1;
            tokens_.push_back(req.get_header_value("Authorization"));
            res.status = seen == 1 ? 503 : 200;
            res.set_content(seen == 1 ? R"({"ok":false})" : R"({"ok":true})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RefusingWebApi() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> tokens() {
        std::lock_guard lock(mutex_);
        return tokens_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> tokens_;
};

} // namespace

TEST(ServeRun, DeliveriesGoToTheWebApiSettingAndARefusedOneIsRetried) {
    TempFolder dir;
    RefusingWebApi webApi;
    Service service(dir.path() / "data", dir.path() / "home", webApi.base());
    ASSERT_GT(service.port(), 0);
    const auto [token, account] = service.signIn("lee@example.com");
    const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
    auto c = service.client();
    c.set_read_timeout(900);

    auto example = c.Get("/example/Lakeside-LotF.pdf");
    auto started = c.Post("/engine/runs?fileName=Lakeside-LotF.pdf", bearer, example->body, "application/pdf");
    ASSERT_EQ(started->status, 202) << started->body;
    const auto refused = eventsOf(c.Get("/engine/runs/" + Json::parse(started->body)["run"].get<std::string>() + "/events", bearer)->body);
    ASSERT_EQ(refused.back().first, "outcome");
    EXPECT_EQ(refused.back().second["answer"]["status"], 503);
    EXPECT_EQ(refused[refused.size() - 2].second["message"], "Not delivered");
    const std::string pending = refused.back().second["pending"];
    EXPECT_EQ(Json::parse(c.Get("/engine/sets", bearer)->body).size(), 0u);

    auto retried = c.Post("/engine/pending/" + pending + "/retry", bearer, "", "application/json");
    ASSERT_EQ(retried->status, 202) << retried->body;
    const auto delivered = eventsOf(c.Get("/engine/runs/" + Json::parse(retried->body)["run"].get<std::string>() + "/events", bearer)->body);
    ASSERT_EQ(delivered.back().first, "outcome");
    EXPECT_EQ(delivered.back().second["pending"], nullptr);
    EXPECT_EQ(delivered.back().second["version"]["n"], 1);
    EXPECT_EQ(Json::parse(c.Get("/engine/sets", bearer)->body).size(), 1u);
    EXPECT_EQ(webApi.tokens(), std::vector<std::string>(2, "Bearer " + token));
}

TEST(ServeRun, AWebApiSettingThatIsNoAddressIsRefusedInOneSentence) {
    TempFolder dir;
    const std::string command = std::string(TESSARY_CLI) + " serve --port 0 --data " + (dir.path() / "d").string() +
                                " --web-api 'file:///etc' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char piece[256];
    while (fgets(piece, sizeof piece, out)) text += piece;
    EXPECT_NE(pclose(out), 0);
    EXPECT_EQ(text, "The web API address must start with http:// or https://.\n");
}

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
