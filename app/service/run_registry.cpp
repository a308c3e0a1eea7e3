#include "app/service/run_registry.hpp"

#include <openssl/rand.h>

#include <filesystem>

namespace tessary {

namespace {

std::string newId() {
    unsigned char raw[16];
    RAND_bytes(raw, sizeof raw);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (unsigned char c : raw) {
        id += kDigits[c >> 4];
        id += kDigits[c & 15];
    }
    return id;
}

std::string sse(const std::string& event, const Json& data) {
    return "event: " + event + "\ndata: " + data.dump(-1, ' ', false, Json::error_handler_t::replace) +
           "\n\n";
}

} // namespace

RunRegistry::~RunRegistry() {
    for (std::thread& t : threads_) t.join();
}

void RunRegistry::publish(const std::string& runId, const std::string& event, bool last) {
    {
        std::lock_guard lock(mutex_);
        Run& run = *runs_.at(runId);
        run.events.push_back(event);
        if (last) {
            run.finished = true;
            busy_ = false;
        }
    }
    changed_.notify_all();
}

std::string RunRegistry::outcomeEvent(const RunOutcome& outcome, const std::string& accountId) {
    Json data = Json::object();
    data["set"] = outcome.set;
    data["version"] = outcome.version;
    data["answer"] = outcome.answer.fields;
    data["pending"] = nullptr;
    if (outcome.pending) {
        const std::string id = newId();
        std::lock_guard lock(mutex_);
        pending_[id] = {accountId, *outcome.pending};
        data["pending"] = id;
    }
    return sse("outcome", data);
}

std::string RunRegistry::launch(const std::string& accountId, const std::string& accessToken,
                                std::function<RunOutcome(const StageCallback&, const RunServices&)> work,
                                std::function<void()> cleanup) {
    const std::string runId = newId();
    runs_[runId] = std::make_shared<Run>(Run{accountId, {}, false});
    busy_ = true;
    std::shared_ptr<DeliveryClient> delivery = deliveryFor_(accessToken);
    threads_.emplace_back([this, runId, accountId, delivery, work = std::move(work),
                           cleanup = std::move(cleanup)] {
        const RunServices services{*delivery, store_, deliverablesRoot_, workerCommand_};
        std::string last;
        try {
            const RunOutcome outcome = work(
                [&](const RunStage& stage) { publish(runId, sse("stage", Json(stage)), false); },
                services);
            last = outcomeEvent(outcome, accountId);
        } catch (const std::exception& e) {
            last = sse("failure", {{"message", e.what()}});
        }
        cleanup();
        publish(runId, last, true);
    });
    return runId;
}

std::optional<std::string> RunRegistry::start(const PlanSetFile& upload, const StoredPlanSet& set,
                                              const std::string& accessToken) {
    std::lock_guard lock(mutex_);
    if (busy_) return std::nullopt;
    return launch(
        set.accountId, accessToken,
        [upload, set](const StageCallback& stage, const RunServices& services) {
            return runPlanSet(upload, set, stage, services);
        },
        [path = upload.path] {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        });
}

std::optional<std::string> RunRegistry::retry(const std::string& pendingId,
                                              const std::string& accountId,
                                              const std::string& accessToken) {
    std::lock_guard lock(mutex_);
    const auto found = pending_.find(pendingId);
    if (busy_ || found == pending_.end() || found->second.first != accountId) return std::nullopt;
    // The held delivery stays until its retry has an outcome: a retry that fails outright
    // (a store that cannot be written, say) leaves it to be tried again.
    return launch(
        accountId, accessToken,
        [this, pendingId, pending = found->second.second](const StageCallback& stage,
                                                          const RunServices& services) {
            RunOutcome outcome = recordDelivery(pending, stage, services);
            std::lock_guard lock(mutex_);
            pending_.erase(pendingId);
            return outcome;
        },
        [] {});
}

bool RunRegistry::follow(const std::string& runId, const std::string& accountId,
                         const std::function<bool(std::string_view)>& write) {
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(mutex_);
        const auto found = runs_.find(runId);
        if (found == runs_.end() || found->second->accountId != accountId) return false;
        run = found->second;
    }
    for (std::size_t next = 0;;) {
        std::string event;
        bool finished = false;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return next < run->events.size() || run->finished; });
            if (next >= run->events.size()) return true;
            event = run->events[next++];
            finished = run->finished && next == run->events.size();
        }
        if (!write(event)) return true;
        if (finished) return true;
    }
}

} // namespace tessary
