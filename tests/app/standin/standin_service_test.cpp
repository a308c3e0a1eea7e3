// The stand-in web API and authentication service, driven through their request handlers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <regex>

#include "app/fixtures/store_fixture.hpp"
#include "app/standin/jwt.hpp"
#include "app/standin/standin_service.hpp"

using namespace tessary;
using namespace tessary::testing;
namespace fs = std::filesystem;

namespace {

// Handed to the service as its own address and expected back as supabaseUrl in the configuration.
constexpr const char* kOrigin = "http://127.0.0.1:8787";

// The service's callbacks capture this, so a Fixture must stay where it was built. Members are
// initialised in the order they are declared: dir, clock and announced have to stay above service,
// which uses the folder during construction and is destroyed before them.
struct Fixture {
    TempFolder dir;
    // The service reads the time through a callback, so a test moves it by adding to this field.
    // It stands still otherwise, which is why expiry times can be compared exactly.
    std::int64_t clock = 1'800'000'000;
    std::vector<std::string> announced;
    StandInService service{{dir.path() / "standin", kOrigin, [this] { return clock; },
                            [this](const std::string& link) { announced.push_back(link); }}};

    // Sends one request straight to the handler, with no network between. A null body becomes an
    // empty text rather than the word "null". If the service does not answer the path, the failure
    // is recorded and a default response returned, so the caller still has something to inspect.
    HttpResponse call(const std::string& method, const std::string& path, const Json& body = nullptr,
                      const std::string& bearer = "", std::map<std::string, std::string> query = {}) {
        HttpRequest request{method, path, path, std::move(query), {}, body.is_null() ? "" : body.dump()};
        if (!bearer.empty()) request.headers["authorization"] = "Bearer " + bearer;
        auto response = service.handle(request);
        EXPECT_TRUE(response.has_value()) << path;
        return response ? *response : HttpResponse{};
    }
    // Asks for a link and reads it back from the newest message in the outbox.
    std::string requestLink(const std::string& email) {
        EXPECT_EQ(call("POST", "/api/start",
                       {{"name", "Dana Reyes"}, {"org_name", "Reyes Site Works"}, {"email", email},
                        {"seat_band", "1-2"}, {"ref", nullptr}})
                      .status,
                  200);
        // Earlier mails stay in the outbox, so the one just sent is picked by its write time among
        // the .eml files.
        fs::path newest;
        for (const auto& entry : fs::directory_iterator(service.outbox()))
            if (entry.path().extension() == ".eml" &&
                (newest.empty() || fs::last_write_time(entry) >= fs::last_write_time(newest)))
                newest = entry.path();
        std::ifstream in(newest, std::ios::binary);
        const std::string mail{std::istreambuf_iterator<char>(in), {}};
        std::smatch link;
        // The first group is the token, which ends at "&" because \w does not match it; the second
        // is the account. When nothing matches, link stays empty and the function returns ""
        // instead of reading a missing group.
        EXPECT_TRUE(std::regex_search(mail, link, std::regex(R"(http://\S+/welcome\?t=(\w+)&account=([\w-]+))")))
            << mail;
        return link.size() > 1 ? link[1].str() : "";
    }
    // Redeems a link's token and returns the parsed body for refusals as well, so callers can read
    // either the session or the error code from the result.
    Json verify(const std::string& tokenHash, int expectedStatus) {
        const HttpResponse r = call("POST", "/auth/v1/verify",
                                    {{"token_hash", tokenHash}, {"type", "magiclink"}, {"gotrue_meta_security", Json::object()}});
        EXPECT_EQ(r.status, expectedStatus) << r.body;
        return Json::parse(r.body);
    }
};

} // namespace

// The steps build on each other: opening the link spends it and starts the session, refreshing
// replaces the refresh token, and signing out ends the session for the tokens issued from it.
TEST(StandInService, SignInLinkSessionRefreshUserAndSignOut) {
    Fixture f;
    const Json config = Json::parse(f.call("GET", "/api/config").body);
    EXPECT_EQ(config["supabaseUrl"], kOrigin);
    EXPECT_FALSE(config["anonKey"].get<std::string>().empty());

    const std::string tokenHash = f.requestLink("dana@example.com");
    ASSERT_EQ(f.announced.size(), 1u);
    // The link passed to the callback has to carry the same token as the one read from the mail.
    EXPECT_NE(f.announced[0].find("t=" + tokenHash), std::string::npos);

    const Json session = f.verify(tokenHash, 200);
    EXPECT_EQ(session["token_type"], "bearer");
    EXPECT_EQ(session["expires_in"], StandInService::kAccessTokenSeconds);
    EXPECT_EQ(session["expires_at"], f.clock + StandInService::kAccessTokenSeconds);
    EXPECT_EQ(session["user"]["email"], "dana@example.com");
    const std::string access = session["access_token"];
    const auto who = f.service.userOfToken(access);
    ASSERT_TRUE(who.has_value());
    EXPECT_EQ(who->email, "dana@example.com");

    // The link works once.
    EXPECT_EQ(f.verify(tokenHash, 403)["code"], "otp_expired");

    const Json user = Json::parse(f.call("GET", "/auth/v1/user", nullptr, access).body);
    EXPECT_EQ(user["id"], session["user"]["id"]);

    // A refresh hands out a new refresh token and spends the one sent. Sending the old one again
    // is refused with a code of its own, which the rest of the test tells apart from a session
    // that has ended.
    const HttpResponse refreshed = f.call("POST", "/auth/v1/token", {{"refresh_token", session["refresh_token"]}},
                                          "", {{"grant_type", "refresh_token"}});
    ASSERT_EQ(refreshed.status, 200);
    const Json rotated = Json::parse(refreshed.body);
    EXPECT_NE(rotated["refresh_token"], session["refresh_token"]);
    const HttpResponse reused = f.call("POST", "/auth/v1/token", {{"refresh_token", session["refresh_token"]}},
                                       "", {{"grant_type", "refresh_token"}});
    EXPECT_EQ(reused.status, 400);
    EXPECT_EQ(Json::parse(reused.body)["code"], "refresh_token_already_used");
    EXPECT_EQ(reused.headers.at("X-Supabase-Api-Version"), "2024-01-01");

    EXPECT_EQ(f.call("POST", "/auth/v1/logout", nullptr, rotated["access_token"], {{"scope", "global"}}).status, 204);
    const HttpResponse after = f.call("GET", "/auth/v1/user", nullptr, rotated["access_token"]);
    EXPECT_EQ(after.status, 403);
    EXPECT_EQ(Json::parse(after.body)["code"], "session_not_found");
    // This access token was issued before the refresh and has not run out, as the clock has not
    // moved. It is refused because it belongs to the session that was signed out.
    EXPECT_FALSE(f.service.userOfToken(access).has_value());
    // The rotated refresh token was never used, so the refusal names the ended session and not a
    // token already used.
    const HttpResponse refreshAfter = f.call("POST", "/auth/v1/token", {{"refresh_token", rotated["refresh_token"]}},
                                             "", {{"grant_type", "refresh_token"}});
    EXPECT_EQ(Json::parse(refreshAfter.body)["code"], "session_expired");
}

TEST(StandInService, TheMailIsAnRfc5322MessageAndAddressesCannotInjectHeaders) {
    Fixture f;
    f.requestLink("dana@example.com");
    const fs::path mail = fs::directory_iterator(f.service.outbox())->path();
    std::ifstream in(mail, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // The head ends at the first empty line, so a field name that appears only in the mail's text
    // cannot satisfy the checks below.
    const std::string head = text.substr(0, text.find("\r\n\r\n"));
    for (const char* field : {"From: ", "To: <dana@example.com>", "Subject: ", "Date: ", "Message-ID: <"})
        EXPECT_NE(head.find(field), std::string::npos) << field;
    // Compares the first line feed with the first CRLF. In "From: a\r\n" the CRLF starts at 7 and
    // the line feed is at 8, so they agree; a bare line feed ahead of it would be found earlier
    // and fail.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "lines end with CRLF";

    // The first address would add a Bcc line if it were copied into the head as it is. The others
    // have no "@", two of them, nothing at all, or the angle brackets that enclose an address in
    // the To field.
    for (const char* email : {"dana@example.com\r\nBcc: all@example.com", "no-at-sign", "a@b@c", "", "<x>@y"}) {
        const HttpResponse r = f.call("POST", "/api/start", {{"name", "x"}, {"email", email}});
        EXPECT_EQ(r.status, 400) << email;
    }
    EXPECT_EQ(f.call("POST", "/api/start", nullptr).status, 400);
}

TEST(StandInService, ExpiredLinksAndExpiredOrTamperedTokensAreRefused) {
    Fixture f;
    const std::string stale = f.requestLink("dana@example.com");
    // One second past the link's lifetime, the link being issued at the clock's earlier value.
    f.clock += StandInService::kSignInLinkSeconds + 1;
    EXPECT_EQ(f.verify(stale, 403)["code"], "otp_expired");
    // A token that was never issued gets the same answer as an expired one, so the reply does not
    // tell which it was.
    EXPECT_EQ(f.verify("never-issued", 403)["code"], "otp_expired");
    EXPECT_EQ(f.call("POST", "/auth/v1/verify", {{"token_hash", "x"}, {"type", "signup"}}).status, 400);

    // The link is asked for after the clock was moved, so its lifetime and the session's count
    // from the new time.
    const Json session = f.verify(f.requestLink("dana@example.com"), 200);
    const std::string access = session["access_token"];

    std::string tampered = access;
    // The payload starts one past the first dot, so this is its fifth character. Swapping it for
    // "A", or for "B" if it is "A" already, makes sure that the text really changes while the
    // signature stays the same.
    const std::size_t payload = tampered.find('.') + 5;
    tampered[payload] = tampered[payload] == 'A' ? 'B' : 'A';
    // Keeps the last dot and drops what follows: "aaa.bbb.ccc" becomes "aaa.bbb.", a token with
    // three parts and an empty signature.
    const std::string unsigned_ = access.substr(0, access.rfind('.') + 1);
    // Takes the claims from between the two dots and signs them again with a different secret. In
    // "aaa.bbb.ccc" the dots are at 3 and 7, so the cut starts at 4 and is 7 - 3 - 1 = 3 long. The
    // claims are genuine, so only the signature can give this token away.
    const std::string alien = signJwt(Json::parse(*base64UrlDecode(access.substr(access.find('.') + 1,
                                                                                 access.rfind('.') - access.find('.') - 1))),
                                      "some other secret");
    for (const std::string& token : {tampered, unsigned_, alien, std::string("not.a.jwt")}) {
        const HttpResponse r = f.call("GET", "/auth/v1/user", nullptr, token);
        EXPECT_EQ(r.status, 403) << token;
        EXPECT_EQ(Json::parse(r.body)["code"], "bad_jwt");
        EXPECT_FALSE(f.service.userOfToken(token).has_value());
    }
    // No token at all is answered with 401, while a token that does not hold is answered with 403.
    EXPECT_EQ(f.call("GET", "/auth/v1/user").status, 401);

    // This brings the clock exactly to the session's expires_at, so the token must already be
    // refused in that second and not only after it.
    f.clock += StandInService::kAccessTokenSeconds;
    EXPECT_EQ(f.call("GET", "/auth/v1/user", nullptr, access).status, 403);
    EXPECT_FALSE(f.service.userOfToken(access).has_value());
}

TEST(StandInService, DeliveriesAndAcceptsNeedASessionAndStayInTheirAccount) {
    Fixture f;
    const Json session = f.verify(f.requestLink("dana@example.com"), 200);
    const std::string access = session["access_token"];
    const Json record = {{"plan_set_id", "p"}, {"version", 1}, {"name", "Lakeside"},
                         {"files", Json::array()}, {"summary", "Lakeside — 3 items"}};

    // These endpoints answer 401 both without a token and with a forged one, unlike /auth/v1/user,
    // which answers a forged one with 403.
    EXPECT_EQ(f.call("POST", "/api/deliver", record).status, 401);
    EXPECT_EQ(f.call("POST", "/api/deliver", record, "forged").status, 401);
    // The token is valid here, so the 400 comes from the record itself: its version is a text and
    // its other fields are absent.
    EXPECT_EQ(f.call("POST", "/api/deliver", Json::parse(R"({"version":"one"})"), access).status, 400);
    const HttpResponse delivered = f.call("POST", "/api/deliver", record, access);
    EXPECT_EQ(delivered.status, 200);
    EXPECT_EQ(Json::parse(delivered.body)["ok"], true);
    ASSERT_EQ(f.service.deliveries().size(), 1u);
    // The record sent has no account_id, so the one kept with the delivery is taken from the
    // session's user.
    EXPECT_EQ(f.service.deliveries()[0]["account_id"], f.service.userOfToken(access)->accountId);

    const std::string own = f.service.userOfToken(access)->accountId;
    const Json accepted = Json::parse(f.call("POST", "/api/accept", {{"account_id", own}}, access).body);
    EXPECT_EQ(accepted["ok"], true);
    EXPECT_EQ(accepted["account_id"], own);
    // Both names were given in the /api/start request that requestLink made, and are read back
    // from the account.
    EXPECT_EQ(accepted["owner_name"], "Dana Reyes");
    EXPECT_EQ(accepted["org_name"], "Reyes Site Works");
    // A null account_id is accepted as well, so naming the account is optional for its own user.
    EXPECT_EQ(f.call("POST", "/api/accept", {{"account_id", nullptr}}, access).status, 200);

    const Json other = f.verify(f.requestLink("sam@example.com"), 200);
    // requestLink sends the same person and organisation names for every address, so it is the
    // email that decides the account.
    EXPECT_NE(f.service.userOfToken(other["access_token"])->accountId, own);
    EXPECT_EQ(f.call("POST", "/api/accept", {{"account_id", own}}, other["access_token"]).status, 403);
    EXPECT_EQ(f.call("GET", "/api/deliver").status, 405);
    // A path the service does not know gives no response instead of an error. The handler is
    // called directly because call() would record that as a failure.
    EXPECT_FALSE(f.service.handle({"GET", "/engine/sets", "", {}, {}, ""}).has_value());
}

TEST(StandInService, TheSigningSecretIsMadeOnceOwnerOnlyAndSurvivesARestart) {
    Fixture f;
    const fs::path file = f.dir.path() / "standin" / "signing-secret";
    // The word struct is needed because a function of the same name hides the type.
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // st_mode also holds the file type, so it is masked down to the permission bits; 0600 is read
    // and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_EQ(st.st_size, 32);

    const std::string access = f.verify(f.requestLink("dana@example.com"), 200)["access_token"];
    HttpRequest request{"GET", "/auth/v1/user", "", {}, {{"authorization", "Bearer " + access}}, ""};
    TempFolder elsewhere;
    // The same clock and origin but another folder, and so another secret: the token has not
    // expired, and its signature alone makes it unacceptable here.
    StandInService fresh({elsewhere.path(), kOrigin, [&] { return f.clock; }, nullptr});
    EXPECT_EQ(Json::parse(fresh.handle(request)->body)["code"], "bad_jwt");
}

// People, their accounts and sessions outlive the service: after a restart the same person signs
// in to the same account (so their stored plan sets stay theirs), sessions and refresh tokens
// still work, and a link mailed before the restart still opens. Tokens are kept only as hashes.
TEST(StandInService, PeopleAccountsSessionsAndLinksSurviveARestart) {
    Fixture f;
    const Json session = f.verify(f.requestLink("dana@example.com"), 200);
    const std::string pendingLink = f.requestLink("dana@example.com");
    const std::string otherLink = f.requestLink("lee@example.com");
    const std::string accountId = f.service.userOfToken(session["access_token"])->accountId;

    // Opened on the same folder while the first service still exists, so whatever the new one
    // knows must already have been written to disk when each request was answered. The requests
    // below are built by hand because call() reaches only the fixture's own service.
    StandInService restarted({f.dir.path() / "standin", kOrigin, [&] { return f.clock; }, nullptr});
    HttpRequest userRequest{"GET", "/auth/v1/user", "", {}, {{"authorization", "Bearer " + session["access_token"].get<std::string>()}}, ""};
    const HttpResponse user = *restarted.handle(userRequest);
    ASSERT_EQ(user.status, 200) << user.body;
    EXPECT_EQ(Json::parse(user.body)["app_metadata"]["account_id"], accountId);

    HttpRequest refresh{"POST", "/auth/v1/token", "", {{"grant_type", "refresh_token"}}, {},
                        Json({{"refresh_token", session["refresh_token"]}}).dump()};
    // The same request goes out twice: the first spends the refresh token issued before the
    // restart, and the second shows that the new service recorded this.
    EXPECT_EQ(restarted.handle(refresh)->status, 200);
    EXPECT_EQ(Json::parse(restarted.handle(refresh)->body)["code"], "refresh_token_already_used");

    HttpRequest verify{"POST", "/auth/v1/verify", "", {}, {},
                       Json({{"token_hash", pendingLink}, {"type", "magiclink"}}).dump()};
    const HttpResponse opened = *restarted.handle(verify);
    ASSERT_EQ(opened.status, 200) << opened.body;
    // The link was mailed by the first service and opened at the second, and still leads to the
    // same account.
    EXPECT_EQ(restarted.userOfToken(Json::parse(opened.body)["access_token"])->accountId, accountId);

    const fs::path state = f.dir.path() / "standin" / "state.json";
    struct stat st {};
    ASSERT_EQ(stat(state.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    std::ifstream in(state, std::ios::binary);
    const std::string kept{std::istreambuf_iterator<char>(in), {}};
    // otherLink was never opened, so the search covers a link still waiting for use as well as
    // tokens already spent.
    for (const std::string& secret : {session["refresh_token"].get<std::string>(), pendingLink, otherLink})
        EXPECT_EQ(kept.find(secret), std::string::npos);
}

TEST(StandInService, UnreadableRecordsStopTheStartWithOneSentence) {
    TempFolder dir;
    fs::create_directories(dir.path() / "standin");
    // The JSON breaks off inside an array, as a file cut short would.
    std::ofstream(dir.path() / "standin" / "state.json") << "{\"users\": [";
    try {
        // The constructor itself has to throw. If it returns, the next line records the failure;
        // an exception of a type other than runtime_error escapes the handler, and the test fails
        // too.
        StandInService service({dir.path() / "standin", kOrigin, nullptr, nullptr});
        ADD_FAILURE() << "a damaged record file was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("could not be read."), std::string::npos) << e.what();
    }
}
