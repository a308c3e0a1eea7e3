// The line a finished run's desktop notification shows.
#pragma once

#include <string>

#include "app/pipeline/record_delivery.hpp"

namespace tessary::shell {

// "{plan set} is ready — {n} sheets, {m} conflicts" (singular for one).
std::string runReadyNotice(const RunOutcome& outcome);

} // namespace tessary::shell
