// A request and its response as the service's handlers see them, whatever carried them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tessary {

struct HttpRequest {
    std::string method;
    std::string path;     // percent-decoded
    std::string rawPath;  // as sent, before decoding; empty when the transport has none
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    // A body the transport wrote to this file as it arrived, so a plan set of hundreds of MB is
    // never held whole; `body` is then empty. The handler may move the file away.
    std::optional<std::filesystem::path> bodyFile;

    std::string header(const std::string& lowerCaseName) const;
    // The token of an "Authorization: Bearer …" header; empty when there is none.
    std::string bearerToken() const;
};

// Writes one piece of a streamed body; false when the reader has gone.
using StreamWrite = std::function<bool(std::string_view)>;

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::map<std::string, std::string> headers;
    std::string body;
    // When set, the body is streamed: called once with a writer, it writes until it is done and
    // says whether the body is whole (false breaks the connection off, so the reader sees a
    // failure rather than a cut-off body).
    std::function<bool(const StreamWrite&)> stream;
    // The streamed body's length when it is known beforehand (a stored file); else it is sent
    // in chunks until the stream ends.
    std::optional<std::uint64_t> streamLength;
};

} // namespace tessary
