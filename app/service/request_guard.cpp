#include "app/service/request_guard.hpp"

namespace tessary {

bool fromOwnOrigin(const HttpRequest& request, int port) {
    const std::string suffix = ":" + std::to_string(port);
    const std::string host = request.header("host");
    if (host != "127.0.0.1" + suffix && host != "localhost" + suffix) return false;
    const auto origin = request.headers.find("origin");
    if (origin == request.headers.end()) return true;
    return origin->second == "http://127.0.0.1" + suffix || origin->second == "http://localhost" + suffix;
}

} // namespace tessary
