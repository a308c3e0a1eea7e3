#include "app/service/run_registry.hpp"

#include <algorithm>
#include <filesystem>

#include "app/ids/random_ids.hpp"

namespace tessary {

namespace {

std::string sse(const std::string& event, const Json& data) {
    return "event: " + event + "\ndata: " + data.dump(-1, ' ', false, Json::error_handler_t::replace) +
           "\n\n";
}

} // namespace

RunRegistry::RunRegistry(const LocalStore& store, std::optional<std::filesystem::path> deliverablesRoot,
                         std::vector<std::string> workerCommand, DeliveryFor deliveryFor, Finished finished)
    : store_(store),
      deliverablesRoot_(std::move(deliverablesRoot)),
      workerCommand_(std::move(workerCommand)),
      deliveryFor_(std::move(deliveryFor)),
      finished_(std::move(finished)),
      kept_(store),
      pending_(kept_.load()) {}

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
        const std::string id = randomHex(16);
        HeldDelivery held{accountId, *outcome.pending, outcome.answer.fields};
        // Kept on disk, the bytes are read back for the retry; a store that cannot keep them
        // leaves them in memory, held until the service ends.
        try {
            kept_.keep(id, held);
            held.delivery.bytes.clear();
        } catch (const StoreError&) {
        }
        std::lock_guard lock(mutex_);
        pending_[id] = std::move(held);
        data["pending"] = id;
    }
    return sse("outcome", data);
}

int RunRegistry::versionNumberFor(const StoredPlanSet& set) const {
    int n = nextVersionNumber(set);
    for (const auto& [id, held] : pending_)
        if (held.delivery.set.id == set.id) n = std::max(n, held.delivery.n + 1);
    return n;
}

std::string RunRegistry::launch(const std::string& accountId, const std::string& fileName,
                                const std::string& accessToken,
                                std::function<RunOutcome(const StageCallback&, const RunServices&)> work,
                                std::function<void()> cleanup) {
    const std::string runId = randomHex(16);
    runs_[runId] = std::make_shared<Run>(Run{accountId, fileName, std::chrono::steady_clock::now(), {}, false});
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
            if (finished_) finished_(outcome);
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
    if (busy_ || stopping_) return std::nullopt;
    return launch(
        set.accountId, upload.name, accessToken,
        [upload, set, n = versionNumberFor(set)](const StageCallback& stage, const RunServices& services) {
            return runPlanSet(upload, set, n, stage, services);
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
    if (busy_ || stopping_ || found == pending_.end() || found->second.accountId != accountId)
        return std::nullopt;
    // The held delivery stays until its retry has an outcome: a retry that fails outright
    // (a store that cannot be written, say) leaves it to be tried again. A retry that is not
    // recorded either is held again under a new id before this one goes.
    auto answered = std::make_shared<bool>(false);
    return launch(
        accountId, found->second.delivery.set.fileName, accessToken,
        [this, answered, delivery = found->second.delivery](const StageCallback& stage,
                                                            const RunServices& services) mutable {
            if (delivery.bytes.empty()) delivery.bytes = kept_.bytesOf(delivery);
            RunOutcome outcome = recordDelivery(delivery, stage, services);
            *answered = true;
            return outcome;
        },
        [this, answered, pendingId] {
            if (!*answered) return;
            kept_.remove(pendingId);
            std::lock_guard lock(mutex_);
            pending_.erase(pendingId);
        });
}

std::optional<RunInProgress> RunRegistry::runningOf(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    for (const auto& [id, run] : runs_) {
        if (run->finished || run->accountId != accountId) continue;
        const auto elapsed = std::chrono::steady_clock::now() - run->startedAt;
        return RunInProgress{id, run->fileName,
                             std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()};
    }
    return std::nullopt;
}

Json RunRegistry::pendingOf(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const auto& [id, held] : pending_) {
        if (held.accountId != accountId) continue;
        list.push_back({{"id", id},
                        {"name", held.delivery.set.name},
                        {"fileName", held.delivery.set.fileName},
                        {"n", held.delivery.n},
                        {"answer", held.answer}});
    }
    return list;
}

std::set<std::string> RunRegistry::heldDigests() {
    std::lock_guard lock(mutex_);
    return digestsOf(pending_);
}

void RunRegistry::finishRuns() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    changed_.wait(lock, [&] { return !busy_; });
}

bool RunRegistry::stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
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
