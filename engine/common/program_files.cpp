/*
 * Finds a file by climbing from the running executable's folder to the root, then trying the
 * installed share folder.
 */
#include "common/program_files.hpp"

namespace tessary {

namespace fs = std::filesystem;

std::optional<fs::path> programFile(const fs::path& relative) {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    for (fs::path dir = program.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / relative, ec)) return dir / relative;
        // The root is its own parent, so without this the climb would never end.
        if (dir == dir.root_path()) break;
    }
    // For /usr/bin/tessary this is /usr/share/tessary/ plus `relative`.
    const fs::path installed = program.parent_path().parent_path() / "share" / "tessary" / relative;
    if (fs::is_regular_file(installed, ec)) return installed;
    return std::nullopt;
}

} // namespace tessary
