// The second half of a run: record the delivery with the web API, and only then keep the
// version in the local store and write the deliverables folder. Also the retry of a run whose
// delivery was not recorded.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/hosted/delivery_record.hpp"
#include "app/pipeline/deliverables.hpp"
#include "app/pipeline/run_services.hpp"
#include "app/pipeline/run_stage.hpp"
#include "app/store/stored_plan_set.hpp"

namespace tessary {

// A finished run whose delivery was not recorded; kept in memory only, for a retry.
struct PendingDelivery {
    StoredPlanSet set;  // without the new version, already carrying the engine's name
    int n = 1;
    TakeoffResult result;
    std::vector<DeliverableFile> files;  // the manifest
    DeliverableBytes bytes;
    std::int64_t elapsed = 0;  // milliseconds
    Json site;                 // the site model, or null
};

struct RunOutcome {
    StoredPlanSet set;  // with the new version appended
    VersionRecord version;
    DeliveryAnswer answer;
    DeliverableBytes bytes;
    std::optional<PendingDelivery> pending;  // set when the delivery was not recorded
};

// Sends the delivery record; when the answer's `ok` is exactly true stores the five files,
// writes the deliverables folder and then stores the record. Throws StoreError when the store
// fails; an unreachable web API or a refusal is no failure but an outcome with `pending`.
RunOutcome recordDelivery(const PendingDelivery& pending, const StageCallback& stage,
                          const RunServices& services);

} // namespace tessary
