// The program's own files (brand assets, the built interface, the example plan set): in a build
// tree beside the program or in a folder above it; once installed, in {prefix}/share/tessary.
#pragma once

#include <filesystem>
#include <optional>

namespace tessary {

// The nearest regular file `relative` (e.g. "assets/brand/Geist-Regular.ttf") beside the
// program or above it, else under {prefix}/share/tessary; nothing when there is none.
std::optional<std::filesystem::path> programFile(const std::filesystem::path& relative);

} // namespace tessary
