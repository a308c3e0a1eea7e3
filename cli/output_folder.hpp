// Checks on a folder the user named for a command's files, made before the command spends its
// time reading plan sets.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace tessary::cli {

// Throws one sentence when the folder (or, while it does not exist, its nearest existing
// parent) cannot be written.
void checkOutputFolder(const std::filesystem::path& out);

// Throws one sentence naming the first of `names` the folder already holds: a file the user
// has is never replaced.
void refuseExistingFiles(const std::filesystem::path& out,
                         const std::vector<std::string_view>& names);

} // namespace tessary::cli
