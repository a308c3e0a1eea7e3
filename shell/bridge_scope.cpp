#include "bridge_scope.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace tessary::shell {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> resolved(const fs::path& path) {
    if (!path.is_absolute() || path.native().find('\0') != std::string::npos) return std::nullopt;
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return std::nullopt;
    return real;
}

} // namespace

bool insideFolder(const fs::path& target, const fs::path& folder) {
    const std::optional<fs::path> t = resolved(target);
    const std::optional<fs::path> f = resolved(folder);
    if (!t || !f) return false;
    const fs::path relative = t->lexically_relative(*f);
    return !relative.empty() && *relative.begin() != "..";
}

bool openableUrl(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

bool WriteScope::mayMakeFolder(const fs::path& folder) const {
    return insideFolder(folder, root_);
}

bool WriteScope::mayWriteFile(const fs::path& file) const {
    const std::optional<fs::path> real = resolved(file);
    if (!real) return false;
    if (insideFolder(*real, root_) && *real != resolved(root_)) return true;
    std::lock_guard lock(mutex_);
    return chosen_.contains(*real);
}

void WriteScope::allowChosenFile(const fs::path& file) {
    if (const std::optional<fs::path> real = resolved(file)) {
        std::lock_guard lock(mutex_);
        chosen_.insert(*real);
    }
}

} // namespace tessary::shell
