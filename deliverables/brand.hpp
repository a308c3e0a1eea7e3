// Brand texts that every deliverable prints.
#pragma once

#include <string_view>

namespace tessary {

inline constexpr std::string_view kProductName = "Tessary";
inline constexpr std::string_view kTagline = "Plan counts & bid intelligence";
inline constexpr std::string_view kPoweredBy = "Powered by Verdane";
// The compiler joins these adjacent literals with nothing between them, so each piece but the last
// must keep its trailing space or two words would run together.
inline constexpr std::string_view kDisclaimer = "Draft count for estimator review; verify all "
                                                "quantities and dimensions against plans before "
                                                "bidding.";

} // namespace tessary
