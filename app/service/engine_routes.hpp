// The /engine/ routes of the on-machine service over the local store: every one needs the
// signed-in person's access token, and the account is always the token's: plan sets, files,
// the records export, runs with their events, and retries of pending deliveries.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/service/run_registry.hpp"
#include "app/standin/http_exchange.hpp"
#include "app/standin/standin_service.hpp"
#include "app/store/local_store.hpp"

namespace tessary {

using TokenCheck = std::function<std::optional<SignedInUser>(const std::string& accessToken)>;

class EngineRoutes {
public:
    // Uploaded plan sets wait in `uploads` while their run lasts.
    EngineRoutes(const LocalStore& store, TokenCheck tokenCheck, RunRegistry& runs,
                 std::filesystem::path uploads)
        : store_(store), tokenCheck_(std::move(tokenCheck)), runs_(runs), uploads_(std::move(uploads)) {}

    // The response for a request under /engine/; nothing for any other path.
    std::optional<HttpResponse> handle(const HttpRequest& request) const;

private:
    HttpResponse listSets(const SignedInUser& who) const;
    HttpResponse file(const SignedInUser& who, const std::string& key) const;
    HttpResponse exportRecords(const SignedInUser& who) const;
    HttpResponse startRun(const SignedInUser& who, const HttpRequest& request) const;
    HttpResponse events(const SignedInUser& who, const std::string& runId) const;
    HttpResponse retry(const SignedInUser& who, const HttpRequest& request,
                       const std::string& pendingId) const;

    const LocalStore& store_;
    TokenCheck tokenCheck_;
    RunRegistry& runs_;
    std::filesystem::path uploads_;
};

// The deliverable's MIME type by its name; "application/octet-stream" for any other name.
std::string deliverableMimeType(const std::string& fileName);

} // namespace tessary
