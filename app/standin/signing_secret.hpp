// The stand-in's token-signing secret: made at random on the first start, kept in its data
// folder readable by its owner only, never built in and never shown.
#pragma once

#include <filesystem>
#include <string>

namespace tessary {

// The secret's bytes from `{folder}/signing-secret`, made (mode 0600) when absent. Throws
// std::runtime_error with one plain sentence when it can be neither read nor made.
std::string loadOrCreateSigningSecret(const std::filesystem::path& folder);

} // namespace tessary
