// A request and its response as the service's handlers see them, whatever carried them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessary {

struct HttpRequest {
    std::string method;
    std::string path;     // percent-decoded
    std::string rawPath;  // as sent, before decoding; empty when the transport has none
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    std::string header(const std::string& lowerCaseName) const;
    // The token of an "Authorization: Bearer …" header; empty when there is none.
    std::string bearerToken() const;
};

// Writes one piece of a streamed body; false when the reader has gone.
using StreamWrite = std::function<bool(const std::string&)>;

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::map<std::string, std::string> headers;
    std::string body;
    // When set, the body is these bytes instead of `body`, sent as they are without a copy (a
    // stored file of tens of MB).
    std::shared_ptr<const std::vector<unsigned char>> sharedBody;
    // When set, the body is streamed: called once with a writer, it writes until it is done.
    std::function<void(const StreamWrite&)> stream;
};

} // namespace tessary
