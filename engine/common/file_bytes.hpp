// Reading a whole input file into memory with one plain error on failure.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tessary {

// Throws std::runtime_error with one plain sentence when the file cannot be read.
std::shared_ptr<const std::vector<unsigned char>> readFileBytes(const std::string& path);

} // namespace tessary
