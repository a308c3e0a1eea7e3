#include "common/file_bytes.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tessary {

std::shared_ptr<const std::vector<unsigned char>> readFileBytes(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw std::runtime_error("Could not read " + path + ": it is a folder, not a file.");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("Could not read " + path + ": " + std::strerror(errno) + ".");
    const std::streamoff size = in.tellg();
    if (size < 0) throw std::runtime_error("Could not read " + path + ".");
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes->data()), size))
        throw std::runtime_error("Could not read " + path + ".");
    return bytes;
}

} // namespace tessary
