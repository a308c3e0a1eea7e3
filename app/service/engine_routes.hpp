// The /engine/ routes of the on-machine service over the local store: every one needs the
// signed-in person's access token, and the account is always the token's.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/standin/http_exchange.hpp"
#include "app/standin/standin_service.hpp"
#include "app/store/local_store.hpp"

namespace tessary {

using TokenCheck = std::function<std::optional<SignedInUser>(const std::string& accessToken)>;

class EngineRoutes {
public:
    EngineRoutes(const LocalStore& store, TokenCheck tokenCheck)
        : store_(store), tokenCheck_(std::move(tokenCheck)) {}

    // The response for a request under /engine/; nothing for any other path.
    std::optional<HttpResponse> handle(const HttpRequest& request) const;

private:
    HttpResponse listSets(const SignedInUser& who) const;
    HttpResponse file(const SignedInUser& who, const std::string& key) const;
    HttpResponse exportRecords(const SignedInUser& who) const;

    const LocalStore& store_;
    TokenCheck tokenCheck_;
};

// The deliverable's MIME type by its name; "application/octet-stream" for any other name.
std::string deliverableMimeType(const std::string& fileName);

} // namespace tessary
