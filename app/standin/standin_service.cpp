/*
 * Answers a small sign-in and delivery API from state held in memory and saved to a data folder. A
 * request goes through a route table to one handler under a single lock, and the state is saved
 * before a successful change is answered. Sign-in runs in order: start writes a mail with a link,
 * verify trades the link's token for a session, and token trades a refresh token for a new pair.
 * The signed-in routes check both an access token's signature and its session in the state, so a
 * logout takes effect at once.
 */
#include "app/standin/standin_service.hpp"

#include <chrono>
#include <ctime>
#include <fstream>

#include "app/hosted/delivery_record.hpp"
#include "app/ids/random_ids.hpp"
#include "app/pipeline/sha256.hpp"
#include "app/standin/jwt.hpp"
#include "app/standin/signing_secret.hpp"
#include "common/numbers.hpp"

namespace tessary {

namespace {

// Ten years of 365 days: 315,360,000 seconds.
constexpr std::int64_t kAnonKeySeconds = 10LL * 365 * 24 * 3600;

HttpResponse json(int status, const Json& body) {
    HttpResponse response;
    response.status = status;
    // With `replace`, text that is not valid UTF-8 is written with replacement characters; by
    // default dump() would throw on it.
    response.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    return response;
}

// An error of the authentication endpoints in the shape the official client reads.
HttpResponse authError(int status, const std::string& code, const std::string& message) {
    HttpResponse response = json(status, {{"code", code}, {"message", message}});
    response.headers["X-Supabase-Api-Version"] = "2024-01-01";
    return response;
}

HttpResponse refusal(int status, const std::string& reason) {
    return json(status, {{"ok", false}, {"reason", reason}});
}

// A malformed body gives a discarded value rather than an exception, so handlers test is_object()
// before they read a field.
Json bodyOf(const HttpRequest& request) { return Json::parse(request.body, nullptr, false); }

// A mailbox we can put in a header: one @, no white space, controls or header punctuation.
bool plainAddress(const std::string& email) {
    if (email.empty() || email.size() > 254) return false;
    // Refuses "@b", "a@" and "a@b@c" alike.
    const std::size_t at = email.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == email.size() ||
        email.find('@', at + 1) != std::string::npos)
        return false;
    // The bytes are taken as unsigned so that UTF-8 letters, 128 and up, pass; as negative chars
    // they would fall under the `<= ' '` test.
    for (unsigned char c : email)
        if (c <= ' ' || c == 127 || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' ||
            c == '(' || c == ')' || c == '\\')
            return false;
    return true;
}

// Puts a space in place of each control character, so the text keeps its length and its UTF-8
// bytes.
std::string withoutControls(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += c < ' ' || c == 127 ? ' ' : static_cast<char>(c);
    return out;
}

// The date form mail headers use, in UTC: 0 gives "Thu, 01 Jan 1970 00:00:00 +0000".
std::string mailDate(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

} // namespace

// The secret must be loaded before the anon key is signed with it. That key is made anew at each
// start, and because the secret is kept on disk, keys handed out earlier still verify until they
// expire.
StandInService::StandInService(StandInSettings settings) : settings_(std::move(settings)) {
    secret_ = loadOrCreateSigningSecret(settings_.dataFolder);
    state_ = loadStandInState(settings_.dataFolder);
    anonKey_ = signJwt({{"iss", "tessary-standin"}, {"role", "anon"}, {"iat", now()},
                        {"exp", now() + kAnonKeySeconds}},
                       secret_);
}

// A clock given in the settings replaces the system's for token and link expiry and for mail dates
// alike.
std::int64_t StandInService::now() const {
    if (settings_.nowSeconds) return settings_.nowSeconds();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<HttpResponse> StandInService::handle(const HttpRequest& request) {
    struct Route {
        const char* method;
        const char* path;
        HttpResponse (StandInService::*handler)(const HttpRequest&);
        // Whether a success must be saved. A new handler that alters state_ needs true here, or
        // its change is not written until some other route saves.
        bool changesState;
    };
    static const Route kRoutes[] = {
        {"POST", "/api/start", &StandInService::start, true},
        {"POST", "/api/accept", &StandInService::accept, false},
        {"POST", "/api/deliver", &StandInService::deliver, true},
        {"POST", "/auth/v1/verify", &StandInService::verify, true},
        {"POST", "/auth/v1/token", &StandInService::token, true},
        {"GET", "/auth/v1/user", &StandInService::user, false},
        {"POST", "/auth/v1/logout", &StandInService::logout, true},
    };
    // Answered without the lock, since it reads only the settings and the key made in the
    // constructor.
    if (request.path == "/api/config") {
        if (request.method != "GET") return refusal(405, "method");
        return config();
    }
    // The first entry with the path decides, so a second method for the same path would get 405
    // before its own entry was reached.
    for (const Route& route : kRoutes) {
        if (request.path != route.path) continue;
        if (request.method != route.method) return refusal(405, "method");
        // Held through the handler and the save, so what is written is exactly what this request
        // left. Handlers rely on it and take no lock themselves.
        std::lock_guard lock(mutex_);
        HttpResponse response = (this->*route.handler)(request);
        // Handlers refuse before they change anything, so a refusal needs no save. A save that
        // throws turns the success into a 500.
        if (route.changesState && response.status < 300) {
            try {
                saveStandInState(settings_.dataFolder, state_);
            } catch (const std::exception& e) {
                return refusal(500, e.what());
            }
        }
        return response;
    }
    // Unknown addresses under the two API prefixes end here with a 404; for others the empty
    // result leaves the answer to the caller.
    if (request.path.rfind("/api/", 0) == 0 || request.path.rfind("/auth/v1/", 0) == 0)
        return refusal(404, "not found");
    return std::nullopt;
}

HttpResponse StandInService::config() {
    return json(200, {{"supabaseUrl", settings_.origin}, {"anonKey", anonKey_}});
}

HttpResponse StandInService::start(const HttpRequest& request) {
    const Json body = bodyOf(request);
    if (!body.is_object() || !body.contains("email") || !body["email"].is_string() ||
        !plainAddress(body["email"].get<std::string>()))
        return refusal(400, "Enter a work email address.");
    const std::string email = body["email"].get<std::string>();
    // The type is tested first because value() with a string default throws when the field holds,
    // say, a number. Such a name becomes empty.
    const std::string name = withoutControls(body.value("name", Json("")).is_string()
                                                 ? body.value("name", std::string())
                                                 : std::string());
    StandInState::User* user = nullptr;
    for (auto& [id, u] : state_.users)
        if (u.email == email) user = &u;
    // Only a new address gets an account, and only then are the name and organisation from the
    // body used; a known user keeps the stored ones.
    if (!user) {
        StandInState::Account account{randomUuid(), name,
                        body.contains("org_name") && body["org_name"].is_string()
                            ? withoutControls(body["org_name"].get<std::string>())
                            : std::string()};
        StandInState::User fresh{randomUuid(), email, name, account.id, isoNowUtc()};
        // Account and user are added together under the lock, which is what lets accept() look the
        // account up with at().
        state_.accounts[account.id] = account;
        user = &(state_.users[fresh.id] = fresh);
    }
    const std::string tokenHash = randomHex(28);
    // The state keeps only the token's SHA-256; the token itself goes out in the link, and
    // verify() hashes what it is sent to find this entry.
    state_.signInLinks[sha256Hex(tokenHash)] = {user->id, now() + kSignInLinkSeconds};
    // A configured base must have no query of its own, because "?t=" is appended to it.
    const std::string base = settings_.signInLinkBase.empty() ? settings_.origin + "/welcome" : settings_.signInLinkBase;
    const std::string link = base + "?t=" + tokenHash + "&account=" + user->accountId;
    mailSignInLink(*user, link);
    // Runs while handle() holds the lock, so a slow callback holds up the other locked routes.
    if (settings_.announceLink) settings_.announceLink(link);
    return json(200, {{"ok", true}});
}

void StandInService::mailSignInLink(const StandInState::User& user, const std::string& link) {
    std::error_code ec;
    std::filesystem::create_directories(outbox(), ec);
    const std::string id = randomUuid();
    // The lifetime in the text is written out, not taken from kSignInLinkSeconds, so the two must
    // be changed together.
    const std::string message =
        "From: Tessary <sign-in@tessary.invalid>\r\n"
        "To: <" + user.email + ">\r\n"
        "Subject: Your Tessary sign-in link\r\n"
        "Date: " + mailDate(now()) + "\r\n"
        "Message-ID: <" + id + "@tessary.invalid>\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n"
        "Content-Transfer-Encoding: 8bit\r\n"
        "\r\n"
        "Open this link to sign in to Tessary:\r\n"
        "\r\n" + link + "\r\n"
        "\r\n"
        "The link works once and expires in one hour.\r\n";
    // Written under a hidden name and then renamed within the same folder, so whoever watches for
    // .eml files does not pick up half a message.
    const std::filesystem::path partial = outbox() / ("." + id + ".partial");
    {
        std::ofstream out(partial, std::ios::binary);
        out << message;
    }
    std::filesystem::rename(partial, outbox() / (std::to_string(now()) + "-" + id + ".eml"), ec);
}

// Expects the caller to hold mutex_, since it reads the sessions and users. The token must verify,
// its session must be live, and that session must belong to the user named in `sub`.
std::optional<SignedInUser> StandInService::signedIn(const std::string& accessToken) {
    const auto claims = verifyJwt(accessToken, secret_, now());
    // The anon key is signed with the same secret but has neither claim, so it stops here and
    // signs nobody in.
    if (!claims || !(*claims).contains("sub") || !(*claims).contains("session_id")) return std::nullopt;
    const auto session = state_.sessions.find((*claims).value("session_id", ""));
    if (session == state_.sessions.end() || !session->second.live) return std::nullopt;
    const auto user = state_.users.find((*claims).value("sub", ""));
    if (user == state_.users.end() || session->second.userId != user->first) return std::nullopt;
    return SignedInUser{user->second.id, user->second.email, user->second.accountId};
}

// The entry for callers outside the route table: it takes the lock that handlers already hold when
// they call signedIn().
std::optional<SignedInUser> StandInService::userOfToken(const std::string& accessToken) {
    std::lock_guard lock(mutex_);
    return signedIn(accessToken);
}

HttpResponse StandInService::accept(const HttpRequest& request) {
    const auto who = signedIn(request.bearerToken());
    if (!who) return refusal(401, "Sign in first.");
    const Json body = bodyOf(request);
    if (!body.is_object()) return refusal(400, "The request could not be read.");
    // A missing account_id and a null one both mean the person's own account; any other value must
    // equal it.
    const Json accountId = body.value("account_id", Json(nullptr));
    // A person joins only the workspace their own sign-in link was made for.
    if (!accountId.is_null() && accountId != Json(who->accountId))
        return refusal(403, "We couldn't open that workspace.");
    const StandInState::Account& account = state_.accounts.at(who->accountId);
    return json(200, {{"ok", true},
                      {"account_id", account.id},
                      {"owner_name", account.ownerName},
                      {"org_name", account.orgName}});
}

HttpResponse StandInService::deliver(const HttpRequest& request) {
    const auto who = signedIn(request.bearerToken());
    if (!who) return refusal(401, "Sign in first.");
    const Json body = bodyOf(request);
    try {
        // Going through DeliveryRecord and back checks the body and keeps only what the record
        // type writes out.
        const DeliveryRecord record = body.get<DeliveryRecord>();
        Json kept = Json(record);
        // Set after the conversion, so the account comes from the session and the time from this
        // service, whatever the body said.
        kept["account_id"] = who->accountId;
        kept["received_at"] = isoNowUtc();
        state_.deliveries.push_back(std::move(kept));
    } catch (const Json::exception&) {
        return refusal(400, "The delivery record could not be read.");
    }
    return json(200, {{"ok", true}});
}

HttpResponse StandInService::verify(const HttpRequest& request) {
    const Json body = bodyOf(request);
    // A body that also carries `token` or `email` is refused, even with a good token_hash beside
    // it.
    if (!body.is_object() || body.value("type", Json("")) != Json("magiclink") ||
        !body.contains("token_hash") || !body["token_hash"].is_string() || body.contains("token") ||
        body.contains("email"))
        return authError(400, "validation_failed", "Only a token hash of type magiclink is verified");
    const auto found = state_.signInLinks.find(sha256Hex(body["token_hash"].get<std::string>()));
    // The link still works in the second it expires: with expiresAt 1000 it passes at 1000 and
    // fails at 1001.
    if (found == state_.signInLinks.end() || now() > found->second.expiresAt)
        return authError(403, "otp_expired", "Email link is invalid or has expired");
    // Copied because the next step erases the entry `found` points to. It erases all of this
    // user's links, so of two mails requested in a row, opening one spends both.
    const std::string userId = found->second.userId;
    std::erase_if(state_.signInLinks, [&](const auto& entry) { return entry.second.userId == userId; });
    const std::string sessionId = randomUuid();
    // Must be stored before tokenResponse(), which looks the session up with at().
    state_.sessions[sessionId] = {userId, true};
    return tokenResponse(sessionId);
}

HttpResponse StandInService::token(const HttpRequest& request) {
    const auto grant = request.query.find("grant_type");
    if (grant == request.query.end() || grant->second != "refresh_token")
        return authError(400, "validation_failed", "Only the refresh token grant is supported");
    const Json body = bodyOf(request);
    const auto found = body.is_object() && body.contains("refresh_token") &&
                               body["refresh_token"].is_string()
                           ? state_.refreshTokens.find(sha256Hex(body["refresh_token"].get<std::string>()))
                           : state_.refreshTokens.end();
    if (found == state_.refreshTokens.end())
        return authError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
    // Used tokens stay in the state, marked, so that a second use is told apart from a token that
    // was never issued.
    if (found->second.used)
        return authError(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
    // Logging out ends a session's refresh tokens through this check, without touching their
    // entries.
    const auto session = state_.sessions.find(found->second.sessionId);
    if (session == state_.sessions.end() || !session->second.live)
        return authError(400, "session_expired", "Invalid Refresh Token: Session Expired");
    // Marked only after the checks have passed, so a refused request does not spend the token. The
    // answer carries its successor for the same session.
    found->second.used = true;
    return tokenResponse(session->first);
}

HttpResponse StandInService::user(const HttpRequest& request) {
    const std::string token = request.bearerToken();
    if (token.empty()) return authError(401, "no_authorization", "This endpoint requires a valid Bearer token");
    // Checked apart from signedIn(), which gives the same empty result for a bad token and for an
    // ended session; the client gets a different code for each.
    if (!verifyJwt(token, secret_, now()))
        return authError(403, "bad_jwt", "invalid JWT: unable to parse or verify signature");
    const auto who = signedIn(token);
    if (!who) return authError(403, "session_not_found", "Session from session_id claim in JWT does not exist");
    return json(200, userJson(state_.users.at(who->userId)));
}

HttpResponse StandInService::logout(const HttpRequest& request) {
    const std::string token = request.bearerToken();
    if (token.empty()) return authError(401, "no_authorization", "This endpoint requires a valid Bearer token");
    const auto claims = verifyJwt(token, secret_, now());
    if (!claims) return authError(403, "bad_jwt", "invalid JWT: unable to parse or verify signature");
    const auto session = state_.sessions.find(claims->value("session_id", ""));
    if (session == state_.sessions.end() || !session->second.live)
        return authError(404, "session_not_found", "Session from session_id claim in JWT does not exist");
    // The session is kept but no longer live, so its access tokens fail in signedIn() even before
    // their `exp`, and a second logout gets 404.
    session->second.live = false;
    HttpResponse response;
    response.status = 204;
    // A 204 has no body, so the default JSON content type is cleared.
    response.contentType.clear();
    return response;
}

// Issues an access token and a new refresh token for a session that must already be in the state,
// with its user; at() throws otherwise.
HttpResponse StandInService::tokenResponse(const std::string& sessionId) {
    const StandInState::User& user = state_.users.at(state_.sessions.at(sessionId).userId);
    // Read once, so that `iat`, `exp` and expires_at in the answer agree even if the clock ticks
    // meanwhile.
    const std::int64_t issued = now();
    const std::string refresh = randomHex(24);
    // As with links, only the hash is kept; the refresh token itself appears in this answer alone.
    state_.refreshTokens[sha256Hex(refresh)] = {sessionId, false};
    const Json claims = {{"sub", user.id},
                         {"exp", issued + kAccessTokenSeconds},
                         {"iat", issued},
                         {"aud", "authenticated"},
                         {"role", "authenticated"},
                         {"session_id", sessionId},
                         {"email", user.email}};
    return json(200, {{"access_token", signJwt(claims, secret_)},
                      {"token_type", "bearer"},
                      {"expires_in", kAccessTokenSeconds},
                      {"expires_at", issued + kAccessTokenSeconds},
                      {"refresh_token", refresh},
                      {"user", userJson(user)}});
}

// Shared by the token answers and the user route, so a client reads the same shape from both.
Json StandInService::userJson(const StandInState::User& user) const {
    return {{"id", user.id},
            {"aud", "authenticated"},
            {"role", "authenticated"},
            {"email", user.email},
            {"app_metadata", {{"provider", "email"}, {"account_id", user.accountId}}},
            {"user_metadata", {{"name", user.name}}},
            {"created_at", user.createdAt}};
}

} // namespace tessary
