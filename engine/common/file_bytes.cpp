#include "common/file_bytes.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <sys/mman.h>

namespace tessary {

namespace {

// Each fresh 4 KiB page costs a fault when first written; a plan set of hundreds of MB is
// written faster into 2 MiB pages. Only a hint: where the kernel declines, nothing changes.
void preferLargePages(unsigned char* data, std::size_t size) {
    constexpr std::uintptr_t kPage = 4096;
    const auto first = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(data) + size;
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace

std::shared_ptr<const std::vector<unsigned char>> readFileBytes(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw std::runtime_error("Could not read " + path + ": it is a folder, not a file.");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("Could not read " + path + ": " + std::strerror(errno) + ".");
    const std::streamoff size = in.tellg();
    if (size < 0) throw std::runtime_error("Could not read " + path + ".");
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    bytes->reserve(static_cast<std::size_t>(size));
    preferLargePages(bytes->data(), static_cast<std::size_t>(size));
    bytes->resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes->data()), size))
        throw std::runtime_error("Could not read " + path + ".");
    return bytes;
}

} // namespace tessary
