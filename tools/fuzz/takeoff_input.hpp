// Fuzz input for the writers: a Takeoff result as the JSON it is stored and handed over as.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "result/takeoff.hpp"

namespace tessary::fuzz {

// The result the bytes hold as JSON; nothing when they are not a readable result.
std::optional<TakeoffResult> takeoffFromBytes(const std::uint8_t* data, std::size_t size);

} // namespace tessary::fuzz
