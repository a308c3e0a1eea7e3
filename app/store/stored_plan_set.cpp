#include "app/store/stored_plan_set.hpp"

namespace tessary {

void to_json(Json& j, const VersionRecord& v) {
    j = Json::object();
    j["n"] = v.n;
    j["createdAt"] = v.createdAt;
    j["elapsedMs"] = v.elapsedMs;
    j["result"] = v.result;
    j["files"] = v.files;
    j["folder"] = v.folder ? Json(*v.folder) : Json(nullptr);
    j["site"] = v.site;
    j["delivered"] = v.delivered;
}

void from_json(const Json& j, VersionRecord& v) {
    v.n = j.at("n").get<int>();
    v.createdAt = j.at("createdAt").get<std::string>();
    v.elapsedMs = j.at("elapsedMs").get<std::int64_t>();
    v.result = j.at("result").get<TakeoffResult>();
    v.files = j.at("files").get<std::vector<DeliverableFile>>();
    const Json& folder = j.at("folder");
    v.folder = folder.is_null() ? std::nullopt : std::optional(folder.get<std::string>());
    v.site = j.at("site");
    v.delivered = j.at("delivered").get<bool>();
}

void to_json(Json& j, const StoredPlanSet& v) {
    j = Json::object();
    j["id"] = v.id;
    j["accountId"] = v.accountId;
    j["name"] = v.name;
    j["fileName"] = v.fileName;
    j["bytes"] = v.bytes;
    j["createdAt"] = v.createdAt;
    j["versions"] = v.versions;
}

void from_json(const Json& j, StoredPlanSet& v) {
    v.id = j.at("id").get<std::string>();
    v.accountId = j.at("accountId").get<std::string>();
    v.name = j.at("name").get<std::string>();
    v.fileName = j.at("fileName").get<std::string>();
    v.bytes = j.at("bytes").get<std::int64_t>();
    v.createdAt = j.at("createdAt").get<std::string>();
    v.versions = j.at("versions").get<std::vector<VersionRecord>>();
}

} // namespace tessary
