// What the stand-in sign-in service remembers between starts: people, their accounts, live
// sessions, unused sign-in links and refresh tokens, and the deliveries recorded. Links and
// refresh tokens are kept only as their SHA-256, so the file holds nothing that signs anyone in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "result/takeoff_json.hpp"

namespace tessary {

struct StandInState {
    struct User {
        std::string id, email, name, accountId, createdAt;
    };
    struct Account {
        std::string id, ownerName, orgName;
    };
    struct SignInLink {
        std::string userId;
        std::int64_t expiresAt = 0;
    };
    struct RefreshToken {
        std::string sessionId;
        bool used = false;
    };
    struct Session {
        std::string userId;
        bool live = true;
    };

    std::map<std::string, User> users;                // by id
    std::map<std::string, Account> accounts;          // by id
    std::map<std::string, SignInLink> signInLinks;    // by the SHA-256 of the link's token
    std::map<std::string, RefreshToken> refreshTokens; // by the SHA-256 of the token
    std::map<std::string, Session> sessions;          // by id
    std::vector<Json> deliveries;
};

// The state kept in `folder`; an empty state when there is none yet. Throws one plain sentence
// when the file is there but cannot be read.
StandInState loadStandInState(const std::filesystem::path& folder);

// Writes the state to `folder` all or nothing (a private temporary file, flushed, then renamed
// over the old one). Throws one plain sentence when it cannot be written.
void saveStandInState(const std::filesystem::path& folder, const StandInState& state);

} // namespace tessary
