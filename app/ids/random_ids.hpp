// Ids nobody can guess, from the system's cryptographic random source.
#pragma once

#include <cstddef>
#include <string>

namespace tessary {

// `bytes` random bytes as lower-case hex digits.
std::string randomHex(std::size_t bytes);

// A version-4 UUID in its usual 8-4-4-4-12 form.
std::string randomUuid();

} // namespace tessary
