/*
 * Keeps a temporary file for the lifetime of an object: the constructor creates it empty, others
 * write to it by path, read returns its bytes, and the destructor removes it. The bytes must be
 * read before the object goes.
 */
#include "deliverables/schedule/temp_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include <fmt/format.h>

namespace tessary::schedule {

TempFile::TempFile(std::string_view stem) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / fmt::format("{}-XXXXXX", stem)).string();
    // mkstemp replaces the six X characters in place, so the pattern holds the real path
    // afterwards.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error(
            fmt::format("Could not create a temporary file: {}", std::strerror(errno)));
    // The descriptor is not needed, as the file is opened again by its path.
    close(fd);
    path_ = std::move(pattern);
}

TempFile::~TempFile() {
    unlink(path_.c_str());
}

std::vector<std::uint8_t> TempFile::read() const {
    // Opened at the end so that the position is the size. A file that cannot be opened gives -1
    // and ends in the exception below, while an empty file gives an empty vector.
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size < 0 || !in.seekg(0) ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        throw std::runtime_error(fmt::format("Could not read the temporary file {}", path_));
    return bytes;
}

} // namespace tessary::schedule
