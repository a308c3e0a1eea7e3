#include "app/pipeline/deliverables.hpp"

#include <future>
#include <stdexcept>

#include "app/pipeline/sha256.hpp"

namespace tessary {

void checkDeliverables(const DeliverableBytes& files) {
    std::string missing;
    for (std::string_view name : kDeliverableNames) {
        auto it = files.find(name);
        if (it != files.end() && !it->second.empty()) continue;
        if (!missing.empty()) missing += ", ";
        missing += name;
    }
    if (!missing.empty()) throw std::runtime_error("Could not produce " + missing + ".");
}

std::vector<DeliverableFile> buildManifest(const DeliverableBytes& files) {
    std::vector<std::future<std::string>> digests;
    for (std::string_view name : kDeliverableNames) {
        const Deliverable& bytes = files.find(name)->second;
        digests.push_back(std::async(std::launch::async, [&bytes] {
            std::optional<std::string> digest = sha256Hex(bytes);
            if (!digest) throw std::runtime_error("Could not fingerprint the deliverables.");
            return *digest;
        }));
    }
    std::vector<DeliverableFile> manifest;
    for (std::size_t i = 0; i < kDeliverableNames.size(); ++i) {
        const Deliverable& bytes = files.find(kDeliverableNames[i])->second;
        manifest.push_back({std::string(kDeliverableNames[i]),
                            static_cast<std::int64_t>(bytes.size()), digests[i].get()});
    }
    return manifest;
}

void to_json(Json& j, const DeliverableFile& v) {
    j = Json::object();
    j["name"] = v.name;
    j["bytes"] = v.bytes;
    j["sha256"] = v.sha256;
}

void from_json(const Json& j, DeliverableFile& v) {
    v.name = j.at("name").get<std::string>();
    v.bytes = j.at("bytes").get<std::int64_t>();
    v.sha256 = j.at("sha256").get<std::string>();
}

} // namespace tessary
