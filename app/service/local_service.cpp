#include "app/service/local_service.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <regex>
#include <stdexcept>

#include "app/folders/deliverables_folder.hpp"
#include "app/hosted/web_api_client.hpp"
#include "app/service/engine_routes.hpp"
#include "app/service/leftovers.hpp"
#include "app/service/request_guard.hpp"
#include "app/service/run_registry.hpp"
#include "app/service/static_files.hpp"
#include "app/standin/standin_service.hpp"
#include "app/store/local_store.hpp"
#include "common/program_files.hpp"

namespace tessary {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLargestUpload = std::size_t{1} << 30;

HttpRequest requestOf(const httplib::Request& req) {
    HttpRequest request;
    request.method = req.method;
    request.path = req.path;
    request.rawPath = req.target.substr(0, req.target.find('?'));
    for (const auto& [name, value] : req.params)
        request.query[name] = value;
    for (const auto& [name, value] : req.headers) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        request.headers[lower] = value;
    }
    request.body = req.body;
    return request;
}

void answer(const HttpResponse& response, httplib::Response& res) {
    res.status = response.status;
    for (const auto& [name, value] : response.headers)
        res.set_header(name, value);
    if (response.stream && response.streamLength) {
        // httplib calls the provider again while bytes are missing: a second call means the
        // stream ended short, and the connection is broken off.
        res.set_content_provider(*response.streamLength, response.contentType,
                                 [stream = response.stream, called = false](
                                     std::size_t, std::size_t, httplib::DataSink& sink) mutable {
                                     if (called) return false;
                                     called = true;
                                     return stream([&](std::string_view piece) {
                                         return piece.empty() ||
                                                sink.write(piece.data(), piece.size());
                                     });
                                 });
        return;
    }
    if (response.stream) {
        res.set_chunked_content_provider(
            response.contentType, [stream = response.stream](std::size_t, httplib::DataSink& sink) {
                if (!stream([&](std::string_view piece) {
                        return piece.empty() || sink.write(piece.data(), piece.size());
                    }))
                    return false;
                sink.done();
                return true;
            });
        return;
    }
    if (!response.contentType.empty()) res.set_content(response.body, response.contentType);
}

// A PDF of the assets as an answer; nothing when it cannot be read.
std::optional<HttpResponse> pdfAnswer(const fs::path& file, const std::string& downloadName) {
    std::ifstream in(file, std::ios::binary);
    HttpResponse response;
    response.contentType = "application/pdf";
    response.body.assign(std::istreambuf_iterator<char>(in), {});
    if (response.body.empty()) return std::nullopt;
    response.headers["Content-Disposition"] = "inline; filename=\"" + downloadName + "\"";
    response.headers["X-Content-Type-Options"] = "nosniff";
    return response;
}

// What the HTTP layer's own refusals say.
std::string refusalSentence(int status) {
    switch (status) {
    case 413:
        return "The plan set is larger than Tessary takes (1 GB).";
    case 414:
        return "The address of the request is too long.";
    case 404:
        return "There is nothing here.";
    case 405:
        return "That is not something this address does.";
    default:
        return status < 500 ? "The request could not be read."
                            : "The service could not answer that request.";
    }
}

int bindPort(httplib::Server& server, int wanted) {
    const int port = wanted == 0 ? server.bind_to_any_port("127.0.0.1")
                                 : (server.bind_to_port("127.0.0.1", wanted) ? wanted : -1);
    if (port <= 0)
        throw std::runtime_error("Port " + std::to_string(wanted) + " on 127.0.0.1 is taken.");
    return port;
}

} // namespace

std::string webApiBase(const std::string& given) {
    static const std::regex kAddress(R"(https?://[^\s/?#]+(/[^\s?#]*)?)");
    if (!std::regex_match(given, kAddress))
        throw std::runtime_error("The web API address must start with http:// or https://.");
    std::string base = given;
    while (base.ends_with('/'))
        base.pop_back();
    return base;
}

struct LocalService::Parts {
    explicit Parts(LocalServiceSettings given)
        : settings(std::move(given)),
          givenWebApi(settings.webApi.empty() ? "" : webApiBase(settings.webApi)),
          port(bindPort(server, settings.port)), origin("http://127.0.0.1:" + std::to_string(port)),
          webApi(givenWebApi.empty() ? origin : givenWebApi), store(settings.dataFolder),
          standIn({settings.dataFolder / "standin", origin, nullptr, settings.announceLink,
                   settings.signInLinkBase}),
          runs(
              store, deliverablesRoot(), settings.workerCommand,
              [this](const std::string& token) {
                  return std::make_shared<WebApiClient>(webApi, token);
              },
              settings.runFinished),
          engine(
              store, [this](const std::string& token) { return standIn.userOfToken(token); }, runs,
              settings.dataFolder / "uploads"),
          example(programFile(fs::path("assets") / "example" / "Lakeside-LotF.pdf")),
          quickStart(programFile(fs::path("assets") / "guide" / "quick-start.pdf")) {
        removeLeftovers(store, runs.heldDigests(), settings.dataFolder / "uploads");
        if (const std::optional<fs::path> folder = builtInterfaceFolder())
            builtInterface.emplace(*folder);
        route();
    }

    void respond(const HttpRequest& request, httplib::Response& res) {
        if (!fromOwnOrigin(request, port))
            return answer(sentenceResponse(403, "This service answers only its own pages."), res);
        if (auto response = standIn.handle(request)) return answer(*response, res);
        if (auto response = engine.handle(request)) return answer(*response, res);
        if (request.method == "GET" && request.path == "/example/Lakeside-LotF.pdf" && example)
            if (auto response = pdfAnswer(*example, "Lakeside-LotF.pdf"))
                return answer(*response, res);
        if (request.method == "GET" && request.path == "/quick-start.pdf" && quickStart)
            if (auto response = pdfAnswer(*quickStart, "Tessary quick start.pdf"))
                return answer(*response, res);
        if (builtInterface)
            if (auto response = builtInterface->handle(request)) return answer(*response, res);
        answer(sentenceResponse(404, "There is nothing here."), res);
    }

    void route() {
        server.set_payload_max_length(kLargestUpload);
        const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            respond(requestOf(req), res);
        };
        // A plan set comes as the request's body whatever type its sender names: curl names
        // application/x-www-form-urlencoded unless told otherwise, and such a body read the usual
        // way is parsed as a form and refused past 8 KB.
        server.Post("/engine/runs", [this](const httplib::Request& req, httplib::Response& res,
                                           const httplib::ContentReader& content) {
            HttpRequest request = requestOf(req);
            if (!fromOwnOrigin(request, port))
                return answer(sentenceResponse(403, "This service answers only its own pages."),
                              res);
            if (req.is_multipart_form_data())
                return answer(
                    sentenceResponse(
                        415, "Send the plan set as the body of the request, not as a form."),
                    res);
            if (!engine.signedIn(request))
                return answer(sentenceResponse(401, "Sign in to see your plan sets."), res);
            // The body goes to a file as it arrives, never held whole.
            const fs::path arriving = engine.uploadFile();
            std::ofstream out(arriving, std::ios::binary);
            const bool received = content([&](const char* data, std::size_t size) {
                out.write(data, static_cast<std::streamsize>(size));
                return static_cast<bool>(out);
            });
            out.close();
            if (received && out) {
                request.bodyFile = arriving;
                respond(request, res);
            } else if (received) {
                answer(sentenceResponse(500, "The plan set could not be kept for its run."), res);
            }
            std::error_code ec;
            fs::remove(arriving, ec);
        });
        server.Get(".*", handle);
        server.Post(".*", handle);
        server.Put(".*", handle);
        server.Delete(".*", handle);
        // Refusals of the HTTP layer itself (a body too large, a request it cannot read) carry a
        // sentence like every other answer.
        server.set_error_handler(httplib::Server::HandlerWithResponse(
            [](const httplib::Request&, httplib::Response& res) {
                if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
                answer(sentenceResponse(res.status, refusalSentence(res.status)), res);
                return httplib::Server::HandlerResponse::Handled;
            }));
        server.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
                answer(sentenceResponse(500, "The service could not answer that request."), res);
            });
    }

    LocalServiceSettings settings;
    std::string givenWebApi;
    httplib::Server server;
    int port;
    std::string origin;
    std::string webApi;
    LocalStore store;
    StandInService standIn;
    RunRegistry runs;
    EngineRoutes engine;
    std::optional<fs::path> example;
    std::optional<fs::path> quickStart;
    std::optional<StaticFiles> builtInterface;
};

LocalService::LocalService(LocalServiceSettings settings)
    : parts_(std::make_unique<Parts>(std::move(settings))) {}

LocalService::~LocalService() = default;

int LocalService::port() const {
    return parts_->port;
}

std::string LocalService::origin() const {
    return parts_->origin;
}

void LocalService::listen() {
    parts_->server.listen_after_bind();
}

void LocalService::stop() {
    parts_->runs.finishRuns();
    parts_->server.stop();
}

} // namespace tessary
