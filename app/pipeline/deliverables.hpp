// The five deliverables of a run, in the one order every step uses, and their manifest.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/pipeline/deliverable.hpp"
#include "result/takeoff_json.hpp"

namespace tessary {

inline constexpr std::array<std::string_view, 5> kDeliverableNames = {
    "Overlay.pdf", "Schedule.xlsx", "Discrepancies.md", "Summary.pdf", "Walkthrough.mp4"};

// Deliverable name → its bytes.
using DeliverableBytes = std::map<std::string, Deliverable, std::less<>>;

struct DeliverableFile {
    std::string name;
    std::int64_t bytes = 0;
    std::string sha256;
};

// Throws std::runtime_error "Could not produce {names}." naming, in deliverables order, every
// deliverable that is missing or empty.
void checkDeliverables(const DeliverableBytes& files);

// One entry per deliverable, in deliverables order; the digests are computed side by side.
// Every deliverable must be present (`checkDeliverables`).
std::vector<DeliverableFile> buildManifest(const DeliverableBytes& files);

void to_json(Json& j, const DeliverableFile& v);
void from_json(const Json& j, DeliverableFile& v);

} // namespace tessary
