// The records export: every plan set of an account with its versions' manifests, items and
// conflicts, without the file bytes.
#pragma once

#include <string>
#include <vector>

#include "app/store/stored_plan_set.hpp"

namespace tessary {

// `sets` in listing order; `exportedAt` is an ISO 8601 UTC time.
Json recordsExport(const std::string& accountId, const std::vector<StoredPlanSet>& sets,
                   const std::string& exportedAt);
// The export as saved: JSON indented by two spaces, UTF-8.
std::string recordsExportText(const Json& exported);
// "Tessary export {YYYY-MM-DD}.json" for the UTC date of an ISO 8601 UTC time.
std::string recordsExportFileName(const std::string& exportedAt);

} // namespace tessary
