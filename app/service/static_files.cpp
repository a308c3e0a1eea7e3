#include "static_files.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include "common/program_files.hpp"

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

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    std::string out(text.substr(first, last - first + 1));
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The weight of one Accept-Encoding entry's parameters ("q=0.5"); 1 when it has none.
double weightOf(std::string_view parameters) {
    for (std::size_t at = 0; at <= parameters.size();) {
        const std::size_t end = std::min(parameters.find(';', at), parameters.size());
        const std::string parameter = trimmed(parameters.substr(at, end - at));
        if (parameter.rfind("q=", 0) == 0) return std::strtod(parameter.c_str() + 2, nullptr);
        at = end + 1;
    }
    return 1;
}

// The built copies a file may have, the smallest kind first.
constexpr std::pair<std::string_view, std::string_view> kCopies[] = {{"br", ".br"}, {"gzip", ".gz"}};

} // namespace

bool acceptsEncoding(const std::string& acceptEncoding, std::string_view coding) {
    std::optional<double> named;
    std::optional<double> any;
    for (std::size_t at = 0; at <= acceptEncoding.size();) {
        const std::size_t end = std::min(acceptEncoding.find(',', at), acceptEncoding.size());
        const std::string_view entry = std::string_view(acceptEncoding).substr(at, end - at);
        const std::size_t semicolon = std::min(entry.find(';'), entry.size());
        const std::string name = trimmed(entry.substr(0, semicolon));
        const double weight = semicolon < entry.size() ? weightOf(entry.substr(semicolon + 1)) : 1;
        if (name == coding) named = weight;
        else if (name == "*") any = weight;
        at = end + 1;
    }
    return named ? *named > 0 : any.value_or(0) > 0;
}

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
    // The built copy the request accepts, else the file itself.
    fs::path chosen = file;
    std::string_view encoding;
    bool hasCopies = false;
    const std::string accepted = request.header("accept-encoding");
    for (const auto& [coding, suffix] : kCopies) {
        fs::path copy = file;
        copy += suffix;
        if (!fs::is_regular_file(copy, ec)) continue;
        hasCopies = true;
        if (encoding.empty() && acceptsEncoding(accepted, coding)) {
            chosen = copy;
            encoding = coding;
        }
    }
    auto bytes = readWhole(chosen);
    if (!bytes) return std::nullopt;

    HttpResponse response;
    response.contentType = staticMimeType(file);
    if (!encoding.empty()) response.headers["Content-Encoding"] = std::string(encoding);
    if (hasCopies) response.headers["Vary"] = "Accept-Encoding";
    // Sent as stored, as a body of known length: a plain body the HTTP layer compresses on each
    // request by itself (about a second for the bundle), and a built copy it would compress twice.
    auto stored = std::make_shared<const std::string>(std::move(*bytes));
    response.streamLength = stored->size();
    response.stream = [stored](const StreamWrite& write) { return write(*stored); };
    // Bundled files carry their content's hash in their names and never change; pages do.
    response.headers["Cache-Control"] = request.path.rfind("/assets/", 0) == 0
                                            ? "public, max-age=31536000, immutable"
                                            : "no-cache";
    response.headers["X-Content-Type-Options"] = "nosniff";
    return response;
}

std::optional<fs::path> builtInterfaceFolder() {
    const std::optional<fs::path> index = programFile(fs::path("ui") / "dist" / "index.html");
    if (!index) return std::nullopt;
    return index->parent_path();
}

} // namespace tessary
