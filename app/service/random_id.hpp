// Ids nobody can guess: 16 random bytes as 32 lower-case hex digits.
#pragma once

#include <string>

namespace tessary {

std::string randomHexId();

} // namespace tessary
