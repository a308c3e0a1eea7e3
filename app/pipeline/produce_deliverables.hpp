// The first half of a run: a plan set in, the five deliverables and their manifest out.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/pipeline/deliverables.hpp"
#include "app/pipeline/run_stage.hpp"
#include "app/pipeline/worker_answer.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {

// The dropped PDF: where it is, the name it was dropped under and its size.
struct PlanSetFile {
    std::string path;
    std::string name;
    std::int64_t size = 0;
};

struct FinishedRun {
    TakeoffResult result; // its planSet.name is the plan set's final name
    Json site;            // the site model, or null
    int indexCount = 0;
    std::int64_t elapsedMs = 0;
    DeliverableBytes files;                // all five, none empty
    std::vector<DeliverableFile> manifest; // in deliverables order
};

// Runs the analysis in a fresh worker started with `workerCommand` (argv), then writes the
// schedule, the walkthrough and the summary, checks and fingerprints the five deliverables.
// `name` is the plan set's name as the person set it, or empty to let the engine name it.
// Throws std::runtime_error with one plain sentence when the run fails.
FinishedRun produceDeliverables(const PlanSetFile& file, const std::string& name,
                                const StageCallback& stage,
                                const std::vector<std::string>& workerCommand);

// The rest of a run once its worker has answered: writes the schedule, the walkthrough and the
// summary, checks and fingerprints the five deliverables. `started` is when the run began,
// before its worker was started. Throws std::runtime_error with one plain sentence when the run
// fails.
FinishedRun finishDeliverables(WorkerAnswer answer, const StageCallback& stage,
                               std::chrono::steady_clock::time_point started);

} // namespace tessary
