/*
 * Finds request headers by lower-case name, with a missing one read as empty, and cuts the bearer
 * token out of the authorization header.
 */
#include "app/standin/http_exchange.hpp"

namespace tessary {

std::string HttpRequest::header(const std::string& lowerCaseName) const {
    const auto it = headers.find(lowerCaseName);
    return it == headers.end() ? std::string() : it->second;
}

std::string HttpRequest::bearerToken() const {
    const std::string value = header("authorization");
    const std::string prefix = "Bearer ";
    // "Bearer " with nothing after it counts as no token.
    if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) return {};
    return value.substr(prefix.size());
}

} // namespace tessary
