#include "static_files.hpp"

#include <fstream>
#include <iterator>
#include <map>

namespace tessary {

namespace fs = std::filesystem;

namespace {

// A path the interface could have built: plain segments, no way out of the folder.
bool isPlainPath(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (segment == "." || segment == ".." || (segment.empty() && end != path.size())) return false;
        start = end + 1;
    }
    return true;
}

bool isApplicationPage(const std::string& path) {
    const std::string last = path.substr(path.rfind('/') + 1);
    return last.find('.') == std::string::npos;
}

std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

} // namespace

std::string staticMimeType(const fs::path& file) {
    static const std::map<std::string, std::string> kTypes = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".txt", "text/plain; charset=utf-8"},
    };
    const auto found = kTypes.find(file.extension().string());
    return found == kTypes.end() ? "application/octet-stream" : found->second;
}

std::optional<HttpResponse> StaticFiles::handle(const HttpRequest& request) const {
    if (request.method != "GET" && request.method != "HEAD") return std::nullopt;
    if (!isPlainPath(request.path)) return std::nullopt;
    const bool page = isApplicationPage(request.path);
    const fs::path file = page ? root_ / "index.html" : root_ / request.path.substr(1);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    auto bytes = readWhole(file);
    if (!bytes) return std::nullopt;

    HttpResponse response;
    response.contentType = staticMimeType(file);
    response.body = std::move(*bytes);
    // Bundled files carry their content's hash in their names and never change; pages do.
    response.headers["Cache-Control"] = request.path.rfind("/assets/", 0) == 0
                                            ? "public, max-age=31536000, immutable"
                                            : "no-cache";
    response.headers["X-Content-Type-Options"] = "nosniff";
    return response;
}

std::optional<fs::path> builtInterfaceFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    for (fs::path dir = program.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / "ui" / "dist";
        std::error_code missing;
        if (fs::is_regular_file(candidate / "index.html", missing)) return candidate;
        if (dir == dir.parent_path()) break;
    }
    return std::nullopt;
}

} // namespace tessary
