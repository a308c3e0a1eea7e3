#include "app/store/records_export.hpp"

namespace tessary {

namespace {

Json versionEntry(const VersionRecord& v) {
    Json entry = Json::object();
    entry["version"] = v.n;
    entry["created_at"] = v.createdAt;
    entry["delivered"] = v.delivered;
    entry["files"] = v.files;
    entry["sheets"] = v.result.sheets.size();
    entry["items"] = v.result.items;
    entry["conflicts"] = v.result.conflicts;
    return entry;
}

Json planSetEntry(const StoredPlanSet& set) {
    Json entry = Json::object();
    entry["id"] = set.id;
    entry["name"] = set.name;
    entry["file"] = set.fileName;
    entry["created_at"] = set.createdAt;
    entry["versions"] = Json::array();
    for (const VersionRecord& v : set.versions) entry["versions"].push_back(versionEntry(v));
    return entry;
}

} // namespace

Json recordsExport(const std::string& accountId, const std::vector<StoredPlanSet>& sets,
                   const std::string& exportedAt) {
    Json exported = Json::object();
    exported["exported_at"] = exportedAt;
    exported["account_id"] = accountId;
    exported["plan_sets"] = Json::array();
    for (const StoredPlanSet& set : sets) exported["plan_sets"].push_back(planSetEntry(set));
    return exported;
}

std::string recordsExportText(const Json& exported) {
    return exported.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string recordsExportFileName(const std::string& exportedAt) {
    return "Tessary export " + exportedAt.substr(0, 10) + ".json";
}

} // namespace tessary
