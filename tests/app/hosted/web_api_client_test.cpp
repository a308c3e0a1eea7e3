// The delivery record over real HTTP against a small web API answering in each way it can.
#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/hosted/web_api_client.hpp"

using namespace tessary;

namespace {

// A web API on a free port of 127.0.0.1 whose /api/deliver answers with `status` and `body`,
// keeping the last request it was sent.
class WebApi {
public:
    // The handler is registered before the port is bound, and the constructor returns only once
    // the server is running, so a client can connect straight away. The handler captures this, so
    // the object must stay where it was built while it serves.
    WebApi(int status, std::string body) {
        server_.Post("/api/deliver", [this, status, body](const httplib::Request& req,
                                                         httplib::Response& res) {
            authorization = req.get_header_value("Authorization");
            contentType = req.get_header_value("Content-Type");
            // With exceptions turned off, a body that isn't JSON gives a discarded value rather
            // than a throw on the server's thread.
            received = Json::parse(req.body, nullptr, false);
            res.status = status;
            res.set_content(body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind() return, which lets join() finish. The join has to come
    // before the members go, because destroying a joinable std::thread terminates the program.
    ~WebApi() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::string authorization;
    std::string contentType;
    Json received;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

DeliveryRecord record() {
    return {"set-1", 2, "Lakeside Lot F", {{"Overlay.pdf", 12, std::string(64, 'a')}}, "Lakeside Lot F — 3 items"};
}

// A port nothing listens on: bound once, then closed.
int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which asks the system to pick a free one.
    // getsockname then reads back the number picked, in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace

TEST(WebApiClient, SendsTheRecordWithTheTokenAndReadsTheAnswerWithItsStatus) {
    struct Case {
        int status;
        const char* body;
        const char* expected;
        bool delivered;
    };
    // The HTTP status is added to whatever fields the body held. The HTML body yields no fields,
    // so only the status is left, and a 200 with ok false still doesn't count as delivered.
    const Case cases[] = {
        {200, R"({"ok":true,"id":"d-1"})", R"({"ok":true,"id":"d-1","status":200})", true},
        {200, R"({"ok":false,"reason":"seat limit"})", R"({"ok":false,"reason":"seat limit","status":200})", false},
        {500, "<html>oops</html>", R"({"status":500})", false},
        {401, R"({"ok":false,"reason":"sign in"})", R"({"ok":false,"reason":"sign in","status":401})", false},
    };
    for (const Case& c : cases) {
        WebApi api(c.status, c.body);
        const DeliveryAnswer answer = WebApiClient(api.base(), "token-123").sendDeliveryRecord(record());
        EXPECT_EQ(answer.fields, Json::parse(c.expected)) << c.body;
        EXPECT_EQ(answer.delivered(), c.delivered) << c.body;
        EXPECT_EQ(api.authorization, "Bearer token-123");
        EXPECT_EQ(api.contentType, "application/json");
        EXPECT_EQ(api.received, Json(record()));
        // In alphabetical order "files" would come before "plan_set_id", so this holds only while
        // Json keeps fields in the order they were written.
        EXPECT_EQ(api.received.begin().key(), "plan_set_id");
    }
}

TEST(WebApiClient, AnUnreachableWebApiIsAnOfflineAnswerNotAFailure) {
    const std::string base = "http://127.0.0.1:" + std::to_string(closedPort());
    DeliveryAnswer answer;
    EXPECT_NO_THROW(answer = WebApiClient(base, "").sendDeliveryRecord(record()));
    EXPECT_EQ(answer.fields, Json::parse(R"({"ok":false,"status":0,"reason":"offline"})"));
}
