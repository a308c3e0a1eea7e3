// The runs the service drives for its pages: one at a time, each on its own thread, its stages
// kept as server-sent events for whoever follows them, and the deliveries still pending.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/pipeline/run_plan_set.hpp"

namespace tessary {

class RunRegistry {
public:
    // The web API as the signed-in person reaches it (their token goes with the record).
    using DeliveryFor = std::function<std::shared_ptr<DeliveryClient>(const std::string& accessToken)>;

    RunRegistry(const LocalStore& store, std::optional<std::filesystem::path> deliverablesRoot,
                std::vector<std::string> workerCommand, DeliveryFor deliveryFor)
        : store_(store),
          deliverablesRoot_(std::move(deliverablesRoot)),
          workerCommand_(std::move(workerCommand)),
          deliveryFor_(std::move(deliveryFor)) {}
    ~RunRegistry();
    RunRegistry(const RunRegistry&) = delete;
    RunRegistry& operator=(const RunRegistry&) = delete;

    // Starts a run of the uploaded file (removed when the run ends); its id, or nothing when
    // a run is already going.
    std::optional<std::string> start(const PlanSetFile& upload, const StoredPlanSet& set,
                                     const std::string& accessToken);
    // Retries a pending delivery of the account; the run id whose events tell the outcome, or
    // nothing when there is no such pending delivery or a run is going.
    std::optional<std::string> retry(const std::string& pendingId, const std::string& accountId,
                                     const std::string& accessToken);
    // Writes the run's events as they come, from the first, until its last; false when the
    // account has no such run.
    bool follow(const std::string& runId, const std::string& accountId,
                const std::function<bool(std::string_view)>& write);

private:
    struct Run {
        std::string accountId;
        std::vector<std::string> events;
        bool finished = false;
    };
    std::string launch(const std::string& accountId, const std::string& accessToken,
                       std::function<RunOutcome(const StageCallback&, const RunServices&)> work,
                       std::function<void()> cleanup);
    void publish(const std::string& runId, const std::string& event, bool last);
    std::string outcomeEvent(const RunOutcome& outcome, const std::string& accountId);

    const LocalStore& store_;
    std::optional<std::filesystem::path> deliverablesRoot_;
    std::vector<std::string> workerCommand_;
    DeliveryFor deliveryFor_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool busy_ = false;
    std::map<std::string, std::shared_ptr<Run>> runs_;
    std::map<std::string, std::pair<std::string, PendingDelivery>> pending_;  // id → account, run
    std::vector<std::thread> threads_;
};

} // namespace tessary
