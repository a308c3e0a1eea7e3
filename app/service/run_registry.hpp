// The runs the service drives for its pages: one at a time, each on its own thread, its stages
// kept as server-sent events for whoever follows them, and the deliveries still pending (kept
// on disk as well, so a stop or a crash of the service loses none).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/pipeline/run_plan_set.hpp"
#include "app/service/pending_deliveries.hpp"

namespace tessary {

// A run in progress as a page that comes back to it needs it: its id, the file it runs and how
// long it has been going.
struct RunInProgress {
    std::string id;
    std::string fileName;
    std::int64_t elapsedMs = 0;
};

class RunRegistry {
public:
    // The web API as the signed-in person reaches it (their token goes with the record).
    using DeliveryFor = std::function<std::shared_ptr<DeliveryClient>(const std::string& accessToken)>;

    // Called on the run's own thread with the outcome of every run that ends without failing.
    using Finished = std::function<void(const RunOutcome&)>;

    // Takes up the deliveries kept pending by earlier runs of the service.
    RunRegistry(const LocalStore& store, std::optional<std::filesystem::path> deliverablesRoot,
                std::vector<std::string> workerCommand, DeliveryFor deliveryFor, Finished finished = nullptr);
    ~RunRegistry();
    RunRegistry(const RunRegistry&) = delete;
    RunRegistry& operator=(const RunRegistry&) = delete;

    // Starts a run of the uploaded file (removed when the run ends) as the set's next version;
    // its id, or nothing when a run is already going or the service is stopping.
    std::optional<std::string> start(const PlanSetFile& upload, const StoredPlanSet& set,
                                     const std::string& accessToken);
    // Retries a pending delivery of the account; the run id whose events tell the outcome, or
    // nothing when there is no such pending delivery, a run is going or the service is stopping.
    std::optional<std::string> retry(const std::string& pendingId, const std::string& accountId,
                                     const std::string& accessToken);
    // Writes the run's events as they come, from the first, until its last; false when the
    // account has no such run.
    bool follow(const std::string& runId, const std::string& accountId,
                const std::function<bool(std::string_view)>& write);
    // The account's run in progress, if any (a page reloaded or opened while it runs follows it).
    std::optional<RunInProgress> runningOf(const std::string& accountId);
    // The account's pending deliveries: {"id", "name", "fileName", "n", "answer"} each.
    Json pendingOf(const std::string& accountId);
    // The digests of the pending deliveries' files.
    std::set<std::string> heldDigests();
    // Refuses new runs and retries from now on and waits for the one going to end.
    void finishRuns();
    bool stopping();

private:
    struct Run {
        std::string accountId;
        std::string fileName;
        std::chrono::steady_clock::time_point startedAt;
        std::vector<std::string> events;
        bool finished = false;
    };
    std::string launch(const std::string& accountId, const std::string& fileName, const std::string& accessToken,
                       std::function<RunOutcome(const StageCallback&, const RunServices&)> work,
                       std::function<void()> cleanup);
    void publish(const std::string& runId, const std::string& event, bool last);
    std::string outcomeEvent(const RunOutcome& outcome, const std::string& accountId);
    int versionNumberFor(const StoredPlanSet& set) const;

    const LocalStore& store_;
    std::optional<std::filesystem::path> deliverablesRoot_;
    std::vector<std::string> workerCommand_;
    DeliveryFor deliveryFor_;
    Finished finished_;
    PendingDeliveries kept_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool busy_ = false;
    bool stopping_ = false;
    std::map<std::string, std::shared_ptr<Run>> runs_;
    std::map<std::string, HeldDelivery> pending_;
    std::vector<std::thread> threads_;
};

} // namespace tessary
