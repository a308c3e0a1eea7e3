// The one plain sentence a user sees for a failure, whatever threw it.
#pragma once

#include <exception>
#include <string>

namespace tessary {

inline constexpr const char* kOutOfMemoryMessage =
    "This plan set is too large to read on this computer.";

// Our own errors (std::runtime_error and its kinds) already carry one plain sentence and keep
// it; running out of memory gives kOutOfMemoryMessage; any other library's exception text is
// replaced by a fixed sentence of ours.
std::string failureMessage(const std::exception_ptr& failure);

} // namespace tessary
