// A plan set and its numbered versions as the local store keeps them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/pipeline/deliverables.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {

struct VersionRecord {
    int n = 1;
    std::string createdAt;  // when the delivery was recorded, ISO 8601 UTC
    std::int64_t elapsedMs = 0;
    TakeoffResult result;
    std::vector<DeliverableFile> files;  // in deliverables order
    std::optional<std::string> folder;   // the deliverables folder written, if any
    Json site;                           // the site model, or null
    bool delivered = false;
};

struct StoredPlanSet {
    std::string id;
    std::string accountId;
    std::string name;
    std::string fileName;
    std::int64_t bytes = 0;
    std::string createdAt;
    std::vector<VersionRecord> versions;  // oldest first
};

void to_json(Json& j, const VersionRecord& v);
void from_json(const Json& j, VersionRecord& v);
void to_json(Json& j, const StoredPlanSet& v);
void from_json(const Json& j, StoredPlanSet& v);

} // namespace tessary
