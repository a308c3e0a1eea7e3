// End to end through `tessary serve`: sign in, upload the example, follow the run's events to
// "Delivered", list the plan set, download the five files and find them in the deliverables
// folder too; later runs of a file as versions, and nothing lost when the service stops, is
// killed or starts again.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "app/fixtures/store_fixture.hpp"
#include "app/pipeline/sha256.hpp"
#include "pdf_builder.hpp"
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

// A small plan set that runs in seconds: two sheets with title blocks and a few tags.
std::string smallPlanSet() {
    planset::PdfBuilder builder;
    for (const char* number : {"C-1", "C-2"}) {
        planset::PageBuilder& page = builder.addPage();
        page.text(2200, 140, 32, number);
        page.text(2200, 200, 18, "GRADING PLAN");
        page.text(2200, 100, 10, "SCALE: 1\" = 30'");
        for (int i = 0; i < 4; ++i) page.text(300 + 200 * i, 800, 12, "CB-" + std::to_string(i + 1));
    }
    const std::vector<unsigned char> bytes = builder.build();
    return {bytes.begin(), bytes.end()};
}

// A signed-in person of a running service, with what a test does through the engine's routes.
struct Person {
    httplib::Client client;
    httplib::Headers bearer;

    Person(const Service& service, const std::string& token)
        : client(service.client()), bearer{{"Authorization", "Bearer " + token}} {
        client.set_read_timeout(900);
    }
    // The run's id, or the refusal's status and body.
    httplib::Result start(const std::string& fileName, const std::string& pdf,
                          const std::string& type = "application/pdf") {
        return client.Post("/engine/runs?fileName=" + fileName, bearer, pdf, type.c_str());
    }
    std::vector<std::pair<std::string, Json>> follow(const httplib::Result& started) {
        return eventsOf(client.Get("/engine/runs/" + Json::parse(started->body)["run"].get<std::string>() + "/events",
                                   bearer)->body);
    }
    Json sets() { return Json::parse(client.Get("/engine/sets", bearer)->body); }
    Json pending() { return Json::parse(client.Get("/engine/pending", bearer)->body); }
};

// Every file of the version's folder is the file of its manifest, and so is the stored one.
void expectFolderAndStoreMatchTheManifest(Person& person, const Json& set, const Json& version) {
    ASSERT_TRUE(version["folder"].is_string()) << version["n"];
    const fs::path folder = version["folder"].get<std::string>();
    for (const Json& file : version["files"]) {
        const std::string name = file["name"];
        std::ifstream in(folder / name, std::ios::binary);
        EXPECT_EQ(sha256Hex(std::string(std::istreambuf_iterator<char>(in), {})), file["sha256"]) << folder / name;
        const std::string key = set["id"].get<std::string>() + "/v" + std::to_string(version["n"].get<int>()) + "/" + name;
        EXPECT_EQ(sha256Hex(person.client.Get("/engine/files/" + key, person.bearer)->body), file["sha256"]) << key;
    }
}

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

// A second run of a file is v2 of its plan set beside v1; a file of another name is a new plan
// set, and when its name makes the same folder name it takes the next free folder: no file an
// earlier run wrote is ever replaced.
TEST(ServeRun, ASecondRunOfAFileIsANewVersionAndNoFolderIsReplaced) {
    TempFolder dir;
    Service service(dir.path() / "data", dir.path() / "home");
    Person person(service, service.signIn("kim@example.com").first);
    const std::string pdf = smallPlanSet();
    for (const char* file : {"Lot F.pdf", "Lot F.pdf", "Lot F copy.pdf"}) {
        const auto started = person.start(file, pdf);
        ASSERT_EQ(started->status, 202) << started->body;
        ASSERT_EQ(person.follow(started).back().first, "outcome") << file;
    }
    const Json sets = person.sets();
    ASSERT_EQ(sets.size(), 2u);
    const Json& copy = sets[0];
    const Json& lot = sets[1];
    EXPECT_EQ(lot["fileName"], "Lot F.pdf");
    ASSERT_EQ(lot["versions"].size(), 2u);
    EXPECT_EQ(lot["versions"][0]["n"], 1);
    EXPECT_EQ(lot["versions"][1]["n"], 2);
    ASSERT_EQ(copy["versions"].size(), 1u);
    EXPECT_EQ(copy["versions"][0]["n"], 1);

    const fs::path setFolder = fs::path(lot["versions"][0]["folder"].get<std::string>()).parent_path();
    EXPECT_EQ(lot["versions"][0]["folder"], (setFolder / "v1").string());
    EXPECT_EQ(lot["versions"][1]["folder"], (setFolder / "v2").string());
    EXPECT_EQ(copy["versions"][0]["folder"], (setFolder / "v3").string());
    for (const Json* set : {&lot, &copy})
        for (const Json& version : (*set)["versions"]) expectFolderAndStoreMatchTheManifest(person, *set, version);
}

// A page that comes back while a run goes asks which run is in progress: the account's own,
// with its file and time so far, and none once it has ended or for anyone else.
TEST(ServeRun, TheRunInProgressIsToldToItsAccountOnly) {
    TempFolder dir;
    Service service(dir.path() / "data", dir.path() / "home");
    Person person(service, service.signIn("lou@example.com").first);
    Person stranger(service, service.signIn("max@example.com").first);
    const auto current = [](Person& who) {
        return Json::parse(who.client.Get("/engine/runs/current", who.bearer)->body);
    };
    EXPECT_EQ(current(person), Json({{"run", nullptr}}));

    const auto started = person.start("Lot F.pdf", smallPlanSet());
    ASSERT_EQ(started->status, 202) << started->body;
    const Json running = current(person);
    EXPECT_EQ(running["run"], Json::parse(started->body)["run"]);
    EXPECT_EQ(running["fileName"], "Lot F.pdf");
    EXPECT_GE(running["elapsedMs"].get<std::int64_t>(), 0);
    EXPECT_EQ(current(stranger), Json({{"run", nullptr}}));
    const auto refused = person.start("Lot G.pdf", smallPlanSet());
    EXPECT_EQ(refused->status, 409);
    EXPECT_EQ(Json::parse(refused->body)["message"], "A plan set is already running. Wait for it to finish.");

    ASSERT_EQ(person.follow(started).back().first, "outcome");
    EXPECT_EQ(current(person), Json({{"run", nullptr}}));
}

// SIGTERM while a run goes: the run finishes, its delivery is recorded with the service's own
// stand-in and stored, and the service ends cleanly; the next start lists the version.
TEST(ServeRun, StoppingDuringARunLetsItFinishAndBeDelivered) {
    TempFolder dir;
    const fs::path data = dir.path() / "data", home = dir.path() / "home";
    std::string token;
    {
        Service service(data, home);
        token = service.signIn("sam@example.com").first;
        Person person(service, token);
        const auto started = person.start("Lot F.pdf", smallPlanSet());
        ASSERT_EQ(started->status, 202) << started->body;
        std::string stream;
        bool signalled = false;
        person.client.Get("/engine/runs/" + Json::parse(started->body)["run"].get<std::string>() + "/events",
                          person.bearer, [&](const char* data, std::size_t size) {
                              stream.append(data, size);
                              if (!signalled && stream.find("event: stage") != std::string::npos) {
                                  service.send(SIGTERM);
                                  signalled = true;
                              }
                              return true;
                          });
        const auto events = eventsOf(stream);
        ASSERT_TRUE(signalled);
        ASSERT_EQ(events.back().first, "outcome") << stream;
        EXPECT_EQ(events.back().second["pending"], nullptr);
        EXPECT_EQ(events[events.size() - 2].second["message"], "Delivered");
        const int status = service.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    Service again(data, home);
    Person person(again, token);
    const Json sets = person.sets();
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0]["versions"].size(), 1u);
    EXPECT_EQ(sets[0]["versions"][0]["delivered"], true);
    expectFolderAndStoreMatchTheManifest(person, sets[0], sets[0]["versions"][0]);
}

// A delivery the web API could not take is kept on disk: after the service is killed and
// started again it is offered, a retry delivers it, and then it is gone.
TEST(ServeRun, APendingDeliverySurvivesAKillAndIsDeliveredAfterTheRestart) {
    TempFolder dir;
    const fs::path data = dir.path() / "data", home = dir.path() / "home";
    std::string token;
    {
        // Nothing listens on port 1: every delivery is offline.
        Service service(data, home, "http://127.0.0.1:1");
        token = service.signIn("ana@example.com").first;
        Person person(service, token);
        const auto events = person.follow(person.start("Lot F.pdf", smallPlanSet()));
        ASSERT_EQ(events.back().first, "outcome");
        ASSERT_TRUE(events.back().second["pending"].is_string());
        EXPECT_EQ(person.pending().size(), 1u);
        service.stop(SIGKILL);
    }
    Service again(data, home);
    Person person(again, token);
    EXPECT_EQ(person.sets().size(), 0u);
    const Json held = person.pending();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]["fileName"], "Lot F.pdf");
    EXPECT_EQ(held[0]["n"], 1);
    EXPECT_EQ(held[0]["answer"]["reason"], "offline");
    // Nobody else's to retry.
    Person stranger(again, again.signIn("eve@example.com").first);
    EXPECT_EQ(stranger.pending().size(), 0u);
    EXPECT_EQ(stranger.client.Post("/engine/pending/" + held[0]["id"].get<std::string>() + "/retry", stranger.bearer,
                                   "", "application/json")->status,
              404);

    const auto retried = person.client.Post("/engine/pending/" + held[0]["id"].get<std::string>() + "/retry",
                                            person.bearer, "", "application/json");
    ASSERT_EQ(retried->status, 202) << retried->body;
    const auto events = person.follow(retried);
    ASSERT_EQ(events.back().first, "outcome");
    EXPECT_EQ(events.back().second["pending"], nullptr);
    EXPECT_EQ(person.pending().size(), 0u);
    const Json sets = person.sets();
    ASSERT_EQ(sets.size(), 1u);
    expectFolderAndStoreMatchTheManifest(person, sets[0], sets[0]["versions"][0]);
    EXPECT_TRUE(fs::is_empty(data / "pending"));
}

// Runs cut short by a kill leave their upload and half-written blobs; the next start removes
// them and every blob nothing refers to, and keeps the stored files.
TEST(ServeRun, AStartAfterKilledRunsLeavesNoUploadAndNoPartialBlob) {
    TempFolder dir;
    const fs::path data = dir.path() / "data", home = dir.path() / "home";
    std::string token;
    {
        Service service(data, home);
        token = service.signIn("jo@example.com").first;
        Person person(service, token);
        ASSERT_EQ(person.follow(person.start("Lot F.pdf", smallPlanSet())).back().first, "outcome");
        ASSERT_EQ(person.start("Lot G.pdf", smallPlanSet())->status, 202);
        ASSERT_FALSE(fs::is_empty(data / "uploads"));
        service.stop(SIGKILL);
    }
    const fs::path partial = data / "blobs" / "ab" / ".4242-17.partial";
    const fs::path orphan = data / "blobs" / "cd" / std::string(64, 'c');
    for (const fs::path& p : {partial, orphan}) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "left behind";
    }
    Service again(data, home);
    Person person(again, token);
    EXPECT_TRUE(fs::is_empty(data / "uploads"));
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_FALSE(fs::exists(orphan));
    const Json sets = person.sets();
    ASSERT_EQ(sets.size(), 1u);
    expectFolderAndStoreMatchTheManifest(person, sets[0], sets[0]["versions"][0]);
}
