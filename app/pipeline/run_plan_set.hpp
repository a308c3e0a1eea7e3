// One whole run: the dropped plan set in, a delivered (or pending) version out.
#pragma once

#include "app/pipeline/produce_deliverables.hpp"
#include "app/pipeline/record_delivery.hpp"

namespace tessary {

// The number of the next version: the last version's number plus one (1 when there is none).
int nextVersionNumber(const StoredPlanSet& set);

// Analyses the plan set in a fresh worker, writes and fingerprints the five deliverables,
// numbers the version and records the delivery (`recordDelivery`). A plan set whose name
// equals its file name lets the engine name it. Throws std::runtime_error with one plain
// sentence when the run fails.
RunOutcome runPlanSet(const PlanSetFile& file, const StoredPlanSet& set, const StageCallback& stage,
                      const RunServices& services);

} // namespace tessary
