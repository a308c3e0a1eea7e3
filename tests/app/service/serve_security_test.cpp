// `tessary serve` over real HTTP: tokens, account isolation, foreign hosts and origins, hostile
// file keys and oversized or malformed bodies.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "app/fixtures/store_fixture.hpp"

using namespace tessary;
using namespace tessary::testing;
namespace fs = std::filesystem;

namespace {

// `tessary serve --port 0` on a data folder, ended with the object.
class Service {
public:
    explicit Service(const fs::path& data) : data_(data) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl(TESSARY_CLI, TESSARY_CLI, "serve", "--port", "0", "--data", data.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
        char line[256];
        std::cmatch port;
        while (fgets(line, sizeof line, output_))
            if (std::regex_search(line, port, std::regex(R"(127\.0\.0\.1:(\d+))"))) {
                port_ = std::stoi(port[1]);
                break;
            }
    }
    ~Service() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        fclose(output_);
    }
    int port() const { return port_; }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(30);
        return c;
    }
    // Signs a person in as the official client would and returns {access token, account id}.
    std::pair<std::string, std::string> signIn(const std::string& email) const {
        auto c = client();
        const auto before = mails();
        c.Post("/api/start", Json({{"name", email}, {"org_name", ""}, {"email", email}, {"seat_band", "1-2"}, {"ref", nullptr}}).dump(),
               "application/json");
        std::string tokenHash;
        for (const fs::path& mail : mails())
            if (!before.count(mail)) {
                std::ifstream in(mail);
                const std::string text{std::istreambuf_iterator<char>(in), {}};
                std::smatch t;
                if (std::regex_search(text, t, std::regex(R"(\?t=(\w+))"))) tokenHash = t[1];
            }
        auto verified = c.Post("/auth/v1/verify", Json({{"token_hash", tokenHash}, {"type", "magiclink"}}).dump(),
                               "application/json");
        const std::string token = Json::parse(verified->body)["access_token"];
        httplib::Headers bearer{{"Authorization", "Bearer " + token}};
        auto accepted = c.Post("/api/accept", bearer, R"({"account_id":null})", "application/json");
        return {token, Json::parse(accepted->body)["account_id"]};
    }

private:
    std::set<fs::path> mails() const {
        std::set<fs::path> found;
        std::error_code ec;
        for (fs::directory_iterator it(data_ / "standin" / "outbox", ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".eml") found.insert(it->path());
        return found;
    }
    fs::path data_;
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    int port_ = 0;
};

// The status code of a request written by hand (headers the client library would not send).
int rawStatus(int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    (void)!write(fd, request.data(), request.size());
    char buffer[64] = {};
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    return n > 12 ? std::atoi(buffer + 9) : -1;
}

} // namespace

TEST(ServeSecurity, TokensAccountsHostsOriginsKeysAndBodies) {
    TempFolder dir;
    Service service(dir.path());
    ASSERT_GT(service.port(), 0);
    const auto [tokenA, accountA] = service.signIn("a@example.com");
    const auto [tokenB, accountB] = service.signIn("b@example.com");
    ASSERT_NE(accountA, accountB);

    {
        const LocalStore store(dir.path());
        for (const auto& [id, account] : {std::pair{std::string("set-a"), accountA}, std::pair{std::string("set-b"), accountB}}) {
            StoredPlanSet set = planSet(id, account, "2026-12-14T07:00:00.000Z");
            const DeliverableBytes files = deliverables(id);
            for (std::string_view name : kDeliverableNames)
                store.putFile(fileKey(id, 1, std::string(name)), files.find(name)->second);
            set.versions.push_back(version(1, 2, files));
            store.putPlanSet(set);
        }
    }
    auto c = service.client();
    const httplib::Headers asA{{"Authorization", "Bearer " + tokenA}};

    for (const char* path : {"/engine/sets", "/engine/export", "/engine/files/set-a/v1/Overlay.pdf"}) {
        EXPECT_EQ(c.Get(path)->status, 401) << path;
        EXPECT_EQ(c.Get(path, {{"Authorization", "Bearer not-a-token"}})->status, 401) << path;
    }

    const Json sets = Json::parse(c.Get("/engine/sets", asA)->body);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]["id"], "set-a");
    const Json exported = Json::parse(c.Get("/engine/export", asA)->body);
    ASSERT_EQ(exported["plan_sets"].size(), 1u);
    EXPECT_EQ(exported["plan_sets"][0]["id"], "set-a");
    EXPECT_EQ(exported["account_id"], accountA);

    auto own = c.Get("/engine/files/set-a/v1/Overlay.pdf", asA);
    EXPECT_EQ(own->status, 200);
    EXPECT_EQ(own->get_header_value("Content-Type"), "application/pdf");
    EXPECT_EQ(own->body.size(), 64u);
    EXPECT_EQ(c.Get("/engine/files/set-b/v1/Overlay.pdf", asA)->status, 404);

    for (const char* path : {"/engine/files/set-a/v1/../v1/Overlay.pdf", "/engine/files/set-a%2Fv1%2FOverlay.pdf",
                             "/engine/files//etc/passwd", "/engine/files/set-a/v1/..%2F..%2Ftessary.db",
                             "/engine/files/set-a/v1/signing-secret", "/engine/files/set-a/v01/Overlay.pdf"})
        EXPECT_EQ(rawStatus(service.port(), std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                                                 std::to_string(service.port()) + "\r\nAuthorization: Bearer " +
                                                 tokenA + "\r\nConnection: close\r\n\r\n"),
                  404)
            << path;

    EXPECT_EQ(c.Get("/api/config", {{"Host", "evil.example:" + std::to_string(service.port())}})->status, 403);
    EXPECT_EQ(c.Get("/engine/sets", {{"Authorization", "Bearer " + tokenA}, {"Origin", "http://evil.example"}})->status, 403);
    EXPECT_EQ(c.Get("/api/config", {{"Origin", "http://127.0.0.1:" + std::to_string(service.port())}})->status, 200);

    const std::string host = "Host: 127.0.0.1:" + std::to_string(service.port()) + "\r\n";
    const int huge = rawStatus(service.port(), "POST /api/start HTTP/1.1\r\n" + host +
                                                   "Content-Type: application/json\r\nContent-Length: 2147483648\r\n\r\n{");
    EXPECT_GE(huge, 400);
    EXPECT_LT(huge, 500);
    EXPECT_EQ(c.Post("/auth/v1/verify", "{not json", "application/json")->status, 400);
    EXPECT_EQ(c.Post("/api/deliver", asA, "[1,2", "application/json")->status, 400);
    EXPECT_EQ(c.Get("/api/config")->status, 200) << "the service keeps serving";
}
