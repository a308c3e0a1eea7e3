// The walk's video recordings: open one, send its frames, read its progress, take the finished
// MP4 or drop it. Every refusal is one JSON sentence.
#include <charconv>
#include <regex>

#include "app/service/engine_routes.hpp"

namespace tessary {

namespace {

// A whole number of the JSON body, or nothing.
std::optional<int> wholeNumber(const Json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end() || !found->is_number_integer()) return std::nullopt;
    const auto value = found->get<long long>();
    if (value < 0 || value > 1'000'000) return std::nullopt;
    return static_cast<int>(value);
}

// A frame number as the query gives it: digits only.
std::optional<int> frameNumber(const std::string& text) {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || text.size() > 7 || error != std::errc() ||
        end != text.data() + text.size() || text[0] == '-')
        return std::nullopt;
    return n;
}

HttpResponse progressResponse(const EncodingProgress& progress) {
    HttpResponse response;
    response.body = Json({{"received", progress.received},
                          {"encoded", progress.encoded},
                          {"frames", progress.frames}})
                        .dump();
    return response;
}

} // namespace

HttpResponse EngineRoutes::encoding(const SignedInUser& who, const HttpRequest& request) const {
    static const std::regex kRecording("^/engine/encodings/([0-9a-f]{32})(/frames|/video)?$");
    try {
        if (request.path == "/engine/encodings") {
            if (request.method != "POST")
                return sentenceResponse(405, "That is not something this address does.");
            const Json body = Json::parse(request.body, nullptr, false);
            const auto width = body.is_object() ? wholeNumber(body, "width") : std::nullopt;
            const auto height = body.is_object() ? wholeNumber(body, "height") : std::nullopt;
            const auto frames = body.is_object() ? wholeNumber(body, "frames") : std::nullopt;
            if (!width || !height || !frames)
                return sentenceResponse(400,
                                        "Say the recording's width, height and number of frames.");
            const std::string id = encodings_.open(who.accountId, {*width, *height, *frames});
            HttpResponse response;
            response.status = 201;
            response.body = Json({{"recording", id}}).dump();
            return response;
        }
        std::smatch match;
        if (!std::regex_match(request.path, match, kRecording))
            return sentenceResponse(404, "There is no such recording.");
        const std::string id = match[1];
        const std::string part = match[2];
        if (part.empty() && request.method == "GET")
            return progressResponse(encodings_.progress(who.accountId, id));
        if (part.empty() && request.method == "DELETE") {
            encodings_.cancel(who.accountId, id);
            HttpResponse response;
            response.status = 204;
            response.contentType.clear();
            return response;
        }
        if (part == "/frames" && request.method == "POST") {
            const auto from = request.query.find("from");
            const auto first =
                from == request.query.end() ? std::nullopt : frameNumber(from->second);
            if (!first) return sentenceResponse(400, "Say which frame the batch starts at.");
            return progressResponse(encodings_.takeFrames(who.accountId, id, *first, request.body));
        }
        if (part == "/video" && request.method == "POST") {
            const std::vector<std::uint8_t> video = encodings_.finish(who.accountId, id);
            HttpResponse response;
            response.contentType = "video/mp4";
            response.headers["Cache-Control"] = "no-store";
            response.body.assign(video.begin(), video.end());
            return response;
        }
        return sentenceResponse(405, "That is not something this address does.");
    } catch (const EncodingRefusal& refusal) {
        return sentenceResponse(refusal.status(), refusal.what());
    }
}

} // namespace tessary
