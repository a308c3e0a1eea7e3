/*
 * Words the notification for a finished run from the set's name and its sheet and conflict counts.
 */
#include "run_notice.hpp"

namespace tessary::shell {

namespace {

// Only exactly 1 takes the singular: 0 gives "0 sheets".
std::string counted(std::size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::string runReadyNotice(const RunOutcome& outcome) {
    return outcome.set.name + " is ready — " +
           counted(outcome.version.result.sheets.size(), "sheet", "sheets") + ", " +
           counted(outcome.version.result.conflicts.size(), "conflict", "conflicts");
}

} // namespace tessary::shell
