// The product's `tessary` links: which launch arguments are links, and the app address a link
// opens (welcome links keep their query; every other link opens the start page).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::shell {

// "{base}/welcome?{query}" for tessary://welcome?{query}, "{base}/welcome" for tessary://welcome,
// "{base}/" for any other tessary link; nothing when `link` does not parse as a URL or its scheme
// is not tessary (compared without case, as URL parsing lowers it). The host is compared as
// written: tessary://Welcome opens "{base}/".
std::optional<std::string> appAddressForLink(std::string_view base, std::string_view link);

// The launch arguments that are tessary links, in their order.
std::vector<std::string> linksAmong(const std::vector<std::string>& arguments);

} // namespace tessary::shell
