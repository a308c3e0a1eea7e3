// The comparison route: two stored versions of one of the account's plan sets, compared.
#include <regex>

#include "app/service/engine_routes.hpp"
#include "compare/comparison_json.hpp"

namespace tessary {

namespace {

const VersionRecord* versionOf(const StoredPlanSet& set, int n) {
    for (const VersionRecord& v : set.versions)
        if (v.n == n) return &v;
    return nullptr;
}

} // namespace

HttpResponse EngineRoutes::compare(const SignedInUser& who, const std::string& path) const {
    static const std::regex kCompare(
        "^/engine/compare/([0-9A-Za-z_-]+)/v([1-9][0-9]{0,8})/v([1-9][0-9]{0,8})$");
    std::smatch parts;
    if (!std::regex_match(path, parts, kCompare))
        return sentenceResponse(404, "There is no such comparison.");
    const std::string id = parts[1].str();
    // A plan set of another account is answered as one that does not exist.
    if (store_.accountOfPlanSet(id) != who.accountId)
        return sentenceResponse(404, "There is no such plan set.");
    const std::optional<StoredPlanSet> set = store_.getPlanSet(id);
    if (!set) return sentenceResponse(404, "There is no such plan set.");
    const int older = std::stoi(parts[2].str()), newer = std::stoi(parts[3].str());
    for (int n : {older, newer})
        if (!versionOf(*set, n))
            return sentenceResponse(404, "This plan set has no version " + std::to_string(n) + ".");
    HttpResponse response;
    response.headers["Cache-Control"] = "no-store";
    response.body =
        Json(compareVersions(versionOf(*set, older)->result, versionOf(*set, newer)->result))
            .dump(-1, ' ', false, Json::error_handler_t::replace);
    return response;
}

} // namespace tessary
