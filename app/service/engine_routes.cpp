#include "app/service/engine_routes.hpp"

#include <fstream>
#include <regex>

#include "app/ids/random_ids.hpp"
#include "app/store/records_export.hpp"
#include "common/numbers.hpp"

namespace tessary {

namespace fs = std::filesystem;

HttpResponse sentenceResponse(int status, const std::string& sentence) {
    HttpResponse response;
    response.status = status;
    response.body = Json({{"message", sentence}}).dump();
    return response;
}

namespace {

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

// The dropped file's own name: its last path part, without control characters.
std::string uploadName(const std::string& given) {
    std::string name = given.substr(given.find_last_of("/\\") == std::string::npos
                                        ? 0
                                        : given.find_last_of("/\\") + 1);
    std::erase_if(name, [](unsigned char c) { return c < ' ' || c == 127; });
    return name.empty() || name == "." || name == ".." ? "Plan set.pdf" : name;
}

// A listing of a thousand plan sets runs to hundreds of MB; compressing it for the loopback
// would take far longer than sending it. The HTTP layer compresses "application/json" only.
constexpr const char* kUncompressedJson = "application/json; charset=utf-8";

} // namespace

std::string deliverableMimeType(const std::string& fileName) {
    if (fileName.ends_with(".pdf")) return "application/pdf";
    if (fileName.ends_with(".xlsx"))
        return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (fileName.ends_with(".md")) return "text/markdown";
    if (fileName.ends_with(".mp4")) return "video/mp4";
    return "application/octet-stream";
}

bool EngineRoutes::signedIn(const HttpRequest& request) const {
    return tokenCheck_(request.bearerToken()).has_value();
}

fs::path EngineRoutes::uploadFile() const {
    std::error_code ec;
    fs::create_directories(uploads_, ec);
    return uploads_ / (".arriving-" + randomHex(16));
}

std::optional<HttpResponse> EngineRoutes::handle(const HttpRequest& request) const {
    if (request.path.rfind("/engine/", 0) != 0) return std::nullopt;
    const auto who = tokenCheck_(request.bearerToken());
    if (!who) return sentenceResponse(401, "Sign in to see your plan sets.");
    try {
        if (request.method == "GET" && request.path == "/engine/sets") return listSets(*who);
        if (request.method == "GET" && request.path == "/engine/export") return exportRecords(*who);
        if (request.method == "POST" && request.path == "/engine/runs") return startRun(*who, request);
        if (request.method == "GET" && request.path == "/engine/pending") return pendingDeliveries(*who);
        if (request.method == "GET" && request.path == "/engine/runs/current") return currentRun(*who);
        static const std::regex kEvents("^/engine/runs/([0-9a-f]{32})/events$");
        static const std::regex kRetry("^/engine/pending/([0-9a-f]{32})/retry$");
        std::smatch id;
        if (request.method == "GET" && std::regex_match(request.path, id, kEvents))
            return events(*who, id[1]);
        if (request.method == "POST" && std::regex_match(request.path, id, kRetry))
            return retry(*who, request, id[1]);
        // Tiles and pages, like file keys, never need percent-encoding.
        const bool plainPath = request.rawPath.empty() || request.rawPath == request.path;
        if (request.method == "GET" && request.path.rfind("/engine/tiles/", 0) == 0)
            return plainPath ? tile(*who, request) : sentenceResponse(404, "There is no such tile.");
        if (request.method == "GET" && request.path.rfind("/engine/compare/", 0) == 0)
            return plainPath ? compare(*who, request.path)
                             : sentenceResponse(404, "There is no such comparison.");
        if (request.method == "GET" && request.path.rfind("/engine/page-images/", 0) == 0)
            return plainPath ? pageImage(*who, request) : sentenceResponse(404, "There is no such page.");
        if (request.method == "GET" && request.path.rfind("/engine/pages/", 0) == 0)
            return plainPath ? pages(*who, request.path) : sentenceResponse(404, "There is no such overlay.");
        if (request.path == "/engine/encodings" || request.path.rfind("/engine/encodings/", 0) == 0)
            return plainPath ? encoding(*who, request) : sentenceResponse(404, "There is no such recording.");
        const std::string files = "/engine/files/";
        // File keys never need percent-encoding: one that was encoded (a slash hidden as
        // %2F, say) is no key.
        if (request.method == "GET" && request.path.rfind(files, 0) == 0)
            return plainPath ? file(*who, request.path.substr(files.size()))
                             : sentenceResponse(404, "There is no such file.");
    } catch (const StoreError& e) {
        return sentenceResponse(500, e.what());
    }
    return sentenceResponse(404, "There is nothing here.");
}

HttpResponse EngineRoutes::listSets(const SignedInUser& who) const {
    // The read starts here, so a store that cannot be read is answered with its sentence;
    // the records follow one at a time as the connection takes them.
    std::shared_ptr<PlanSetListing> listing = store_.openListing(who.accountId);
    HttpResponse response;
    response.contentType = kUncompressedJson;
    response.stream = [listing](const StreamWrite& write) {
        try {
            return listing->writeJsonArray(write);
        } catch (const StoreError&) {
            return false;
        }
    };
    return response;
}

HttpResponse EngineRoutes::file(const SignedInUser& who, const std::string& rest) const {
    const auto key = fileKeyFromPath(rest);
    if (!key) return sentenceResponse(404, "There is no such file.");
    // A key is served only when a plan set of the person's own account names it.
    if (store_.accountOfPlanSet(key->substr(0, key->find('/'))) != who.accountId)
        return sentenceResponse(404, "There is no such file.");
    const auto blob = store_.openFile(*key);
    if (!blob) return sentenceResponse(404, "There is no such file.");
    HttpResponse response;
    response.contentType = deliverableMimeType(key->substr(key->rfind('/') + 1));
    response.streamLength = (*blob)->size();
    response.stream = [blob = *blob](const StreamWrite& write) { return blob->writeTo(write); };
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

namespace tessary {

HttpResponse EngineRoutes::startRun(const SignedInUser& who, const HttpRequest& request) const {
    std::error_code ec;
    const std::uintmax_t bodyBytes =
        request.bodyFile ? fs::file_size(*request.bodyFile, ec) : request.body.size();
    if (ec || bodyBytes == 0) return sentenceResponse(400, "Drop a plan set (a PDF) to run.");
    const auto given = request.query.find("fileName");
    const std::string fileName = uploadName(given == request.query.end() ? "" : given->second);
    // A file of the same name as one of the account's plan sets is a new version of that set.
    StoredPlanSet set;
    if (auto earlier = store_.planSetOfFile(who.accountId, fileName)) {
        set = std::move(*earlier);
    } else {
        set.id = randomUuid();
        set.accountId = who.accountId;
        set.fileName = fileName;
        set.name = set.fileName;
        set.createdAt = isoNowUtc();
    }
    set.bytes = static_cast<std::int64_t>(bodyBytes);

    fs::create_directories(uploads_, ec);
    const fs::path upload = uploads_ / (set.id + ".pdf");
    if (request.bodyFile) {
        fs::rename(*request.bodyFile, upload, ec);
        if (ec) return sentenceResponse(500, "The plan set could not be kept for its run.");
    } else {
        std::ofstream out(upload, std::ios::binary);
        out.write(request.body.data(), static_cast<std::streamsize>(request.body.size()));
        if (!out.flush()) {
            fs::remove(upload, ec);
            return sentenceResponse(500, "The plan set could not be kept for its run.");
        }
    }
    const auto runId = runs_.start({upload.string(), set.fileName, set.bytes}, set, request.bearerToken());
    if (!runId) {
        fs::remove(upload, ec);
        if (runs_.stopping())
            return sentenceResponse(503, "Tessary is closing. Start the run again once it is back.");
        return sentenceResponse(409, "A plan set is already running. Wait for it to finish.");
    }
    HttpResponse response;
    response.status = 202;
    response.body = Json({{"run", *runId}, {"set", set}}).dump(-1, ' ', false, Json::error_handler_t::replace);
    return response;
}

HttpResponse EngineRoutes::currentRun(const SignedInUser& who) const {
    Json body = {{"run", nullptr}};
    if (const auto running = runs_.runningOf(who.accountId))
        body = {{"run", running->id}, {"fileName", running->fileName}, {"elapsedMs", running->elapsedMs}};
    HttpResponse response;
    response.headers["Cache-Control"] = "no-store";
    response.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    return response;
}

HttpResponse EngineRoutes::events(const SignedInUser& who, const std::string& runId) const {
    HttpResponse response;
    response.contentType = "text/event-stream";
    response.headers["Cache-Control"] = "no-store";
    const std::string account = who.accountId;
    RunRegistry& runs = runs_;
    response.stream = [&runs, runId, account](const StreamWrite& write) {
        if (!runs.follow(runId, account, write))
            write("event: failure\ndata: {\"message\":\"There is no such run.\"}\n\n");
        return true;
    };
    return response;
}

HttpResponse EngineRoutes::pendingDeliveries(const SignedInUser& who) const {
    HttpResponse response;
    response.body = runs_.pendingOf(who.accountId).dump(-1, ' ', false, Json::error_handler_t::replace);
    return response;
}

HttpResponse EngineRoutes::retry(const SignedInUser& who, const HttpRequest& request,
                                 const std::string& pendingId) const {
    const auto runId = runs_.retry(pendingId, who.accountId, request.bearerToken());
    if (!runId) return sentenceResponse(404, "There is no such delivery waiting, or a plan set is running.");
    HttpResponse response;
    response.status = 202;
    response.body = Json({{"run", *runId}}).dump();
    return response;
}

} // namespace tessary
