// The hosted services stood in on this computer, so every flow works without the internet:
// the web API (/api/config, /api/start, /api/accept, /api/deliver) and the authentication
// endpoints the official client calls (/auth/v1/verify, /token, /user, /logout). Sign-in
// links are "mailed" into an outbox folder as RFC 5322 messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/standin/http_exchange.hpp"
#include "app/standin/standin_state.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {

struct StandInSettings {
    std::filesystem::path dataFolder;  // the signing secret and the outbox live here
    std::string origin;                // the service's own origin, e.g. http://127.0.0.1:8787
    std::function<std::int64_t()> nowSeconds;  // the clock; the system clock when empty
    std::function<void(const std::string&)> announceLink;  // shows a sign-in link on the console
    // What a mailed sign-in link starts with, its query following: {origin}/welcome when empty;
    // tessary://welcome when the desktop app serves, so the link opens in the app.
    std::string signInLinkBase;
};

// Who a valid access token names.
struct SignedInUser {
    std::string userId;
    std::string email;
    std::string accountId;
};

class StandInService {
public:
    static constexpr std::int64_t kAccessTokenSeconds = 3600;
    static constexpr std::int64_t kSignInLinkSeconds = 3600;

    explicit StandInService(StandInSettings settings);

    // The response for a request under /api/ or /auth/v1/; nothing for any other path.
    std::optional<HttpResponse> handle(const HttpRequest& request);
    // The user a valid, unexpired access token of a live session names.
    std::optional<SignedInUser> userOfToken(const std::string& accessToken);

    std::filesystem::path outbox() const { return settings_.dataFolder / "outbox"; }
    const std::vector<Json>& deliveries() const { return state_.deliveries; }

private:
    HttpResponse config();
    HttpResponse start(const HttpRequest& request);
    HttpResponse accept(const HttpRequest& request);
    HttpResponse deliver(const HttpRequest& request);
    HttpResponse verify(const HttpRequest& request);
    HttpResponse token(const HttpRequest& request);
    HttpResponse user(const HttpRequest& request);
    HttpResponse logout(const HttpRequest& request);

    std::optional<SignedInUser> signedIn(const std::string& accessToken);
    HttpResponse tokenResponse(const std::string& sessionId);
    Json userJson(const StandInState::User& user) const;
    std::int64_t now() const;
    void mailSignInLink(const StandInState::User& user, const std::string& link);

    StandInSettings settings_;
    std::string secret_;
    std::string anonKey_;
    std::mutex mutex_;
    StandInState state_;
};

} // namespace tessary
