// A request and its response as the service's handlers see them, whatever carried them.
#pragma once

#include <map>
#include <string>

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

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::map<std::string, std::string> headers;
    std::string body;
};

} // namespace tessary
