// A PDF's bytes as the readers take them: held in memory, or read from a file opened once, a
// piece at a time where a reader needs it, so a plan set of hundreds of MB is never held whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "common/held_bytes.hpp"

namespace tessary::pdf {

class PdfSource {
public:
    PdfSource() = default;
    // Bytes in memory, shared and never modified.
    PdfSource(std::shared_ptr<const std::vector<unsigned char>> bytes); // NOLINT: implicit
    PdfSource(std::shared_ptr<std::vector<unsigned char>> bytes) // NOLINT: implicit
        : PdfSource(std::shared_ptr<const std::vector<unsigned char>>(std::move(bytes))) {}
    // Bytes an owner holds (a vector, a file mapped read-only).
    PdfSource(HeldBytes bytes); // NOLINT: implicit
    // The file opened for reading; later changes to its name do not reach the readers. Throws
    // PdfError when it cannot be opened.
    static PdfSource openFile(const std::filesystem::path& path);

    explicit operator bool() const { return held_.owner || file_; }
    std::uint64_t size() const;
    // Up to `count` bytes from `offset` into `out`; fewer only at the end. Throws PdfError when
    // the file cannot be read.
    std::size_t read(std::uint64_t offset, unsigned char* out, std::size_t count) const;
    bool isFile() const { return file_ != nullptr; }
    // The bytes when they are held in memory; empty for a file.
    std::span<const unsigned char> memory() const { return held_.bytes; }
    // The open file, -1 for bytes in memory. It stays open while any copy of the source lives.
    int descriptor() const;

private:
    struct OpenFile;
    HeldBytes held_;
    std::shared_ptr<const OpenFile> file_;
};

} // namespace tessary::pdf
