/*
 * Tests an output folder without creating or changing anything; both checks report by throwing.
 */
#include "output_folder.hpp"

#include <unistd.h>

#include <stdexcept>
#include <string>

namespace tessary::cli {

namespace fs = std::filesystem;

void checkOutputFolder(const fs::path& out) {
    std::error_code ec;
    fs::path existing = fs::absolute(out, ec);
    // With only /data present, /data/a/b climbs to /data. The root is its own parent, which ends
    // the loop.
    while (!existing.empty() && !fs::exists(existing, ec) && existing != existing.parent_path())
        existing = existing.parent_path();
    if (!fs::is_directory(existing, ec) || access(existing.c_str(), W_OK | X_OK) != 0)
        throw std::runtime_error("Could not write the deliverables to " + out.string() + ".");
}

void refuseExistingFiles(const fs::path& out, const std::vector<std::string_view>& names) {
    std::error_code ec;
    // exists follows links and is false for a dangling one, so links are tested separately.
    for (std::string_view name : names)
        if (fs::exists(out / name, ec) || fs::is_symlink(out / name, ec))
            throw std::runtime_error(out.string() + " already holds " + std::string(name) +
                                     "; pick another folder or move that file first.");
}

} // namespace tessary::cli
