#include "app/service/engine_routes.hpp"

#include "app/store/records_export.hpp"
#include "common/numbers.hpp"

namespace tessary {

namespace {

HttpResponse plain(int status, const std::string& sentence) {
    HttpResponse response;
    response.status = status;
    response.body = Json({{"message", sentence}}).dump();
    return response;
}

// `{plan-set id}/v{n}/{deliverable}` and nothing else: the id is an opaque name without
// slashes, dots or percent signs, and the file one of the five deliverables.
std::optional<std::string> fileKeyFromPath(const std::string& rest) {
    const std::size_t first = rest.find('/');
    const std::size_t second = first == std::string::npos ? first : rest.find('/', first + 1);
    if (second == std::string::npos) return std::nullopt;
    const std::string id = rest.substr(0, first);
    const std::string version = rest.substr(first + 1, second - first - 1);
    const std::string name = rest.substr(second + 1);
    if (id.empty() || id.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") != std::string::npos)
        return std::nullopt;
    if (version.size() < 2 || version[0] != 'v' || version[1] == '0' ||
        version.find_first_not_of("0123456789", 1) != std::string::npos || version.size() > 10)
        return std::nullopt;
    bool known = false;
    for (std::string_view d : kDeliverableNames) known = known || name == d;
    if (!known) return std::nullopt;
    return rest;
}

} // namespace

std::string deliverableMimeType(const std::string& fileName) {
    if (fileName.ends_with(".pdf")) return "application/pdf";
    if (fileName.ends_with(".xlsx"))
        return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (fileName.ends_with(".md")) return "text/markdown";
    if (fileName.ends_with(".mp4")) return "video/mp4";
    return "application/octet-stream";
}

std::optional<HttpResponse> EngineRoutes::handle(const HttpRequest& request) const {
    if (request.path.rfind("/engine/", 0) != 0) return std::nullopt;
    const auto who = tokenCheck_(request.bearerToken());
    if (!who) return plain(401, "Sign in to see your plan sets.");
    try {
        if (request.method == "GET" && request.path == "/engine/sets") return listSets(*who);
        if (request.method == "GET" && request.path == "/engine/export") return exportRecords(*who);
        const std::string files = "/engine/files/";
        // File keys never need percent-encoding: one that was encoded (a slash hidden as
        // %2F, say) is no key.
        if (request.method == "GET" && request.path.rfind(files, 0) == 0)
            return request.rawPath.empty() || request.rawPath == request.path
                       ? file(*who, request.path.substr(files.size()))
                       : plain(404, "There is no such file.");
    } catch (const StoreError& e) {
        return plain(500, e.what());
    }
    return plain(404, "There is nothing here.");
}

HttpResponse EngineRoutes::listSets(const SignedInUser& who) const {
    HttpResponse response;
    response.body = Json(store_.listPlanSets(who.accountId)).dump(-1, ' ', false,
                                                                  Json::error_handler_t::replace);
    return response;
}

HttpResponse EngineRoutes::file(const SignedInUser& who, const std::string& rest) const {
    const auto key = fileKeyFromPath(rest);
    if (!key) return plain(404, "There is no such file.");
    // A key is served only when a plan set of the person's own account names it.
    const std::string id = key->substr(0, key->find('/'));
    bool own = false;
    for (const StoredPlanSet& set : store_.listPlanSets(who.accountId)) own = own || set.id == id;
    if (!own) return plain(404, "There is no such file.");
    const auto bytes = store_.getFile(*key);
    if (!bytes) return plain(404, "There is no such file.");
    HttpResponse response;
    response.contentType = deliverableMimeType(key->substr(key->rfind('/') + 1));
    response.body.assign((*bytes)->begin(), (*bytes)->end());
    return response;
}

HttpResponse EngineRoutes::exportRecords(const SignedInUser& who) const {
    const std::string exportedAt = isoNowUtc();
    HttpResponse response;
    response.body = recordsExportText(
        recordsExport(who.accountId, store_.listPlanSets(who.accountId), exportedAt));
    response.headers["Content-Disposition"] =
        "attachment; filename=\"" + recordsExportFileName(exportedAt) + "\"";
    return response;
}

} // namespace tessary
