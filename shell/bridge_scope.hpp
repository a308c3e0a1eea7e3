// What the command bridge lets a page touch on this computer: folders only inside the
// deliverables root, files there or exactly where the person chose in a save dialog, and URLs of
// the web, mail and telephone schemes only.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>

namespace tessary::shell {

// Whether `target` is `folder` or lies below it once "." and ".." and the symbolic links of the
// parts that exist are resolved. Relative paths are never inside.
bool insideFolder(const std::filesystem::path& target, const std::filesystem::path& folder);

// Whether the opener may hand `url` to the system: http, https, mailto and tel only.
bool openableUrl(std::string_view url);

class WriteScope {
public:
    explicit WriteScope(std::filesystem::path root) : root_(std::move(root)) {}

    bool mayMakeFolder(const std::filesystem::path& folder) const;
    bool mayWriteFile(const std::filesystem::path& file) const;
    // A file the person chose in a save dialog: writable from now on.
    void allowChosenFile(const std::filesystem::path& file);

private:
    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::set<std::filesystem::path> chosen_;
};

} // namespace tessary::shell
