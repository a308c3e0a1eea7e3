// A deliverable's bytes: in memory, or a file the run wrote. The overlay can be hundreds of MB,
// so it stays a file and is read a piece at a time wherever it goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/store/byte_sink.hpp"
#include "pdf/pdf_source.hpp"

namespace tessary {

using FileBytes = std::shared_ptr<const std::vector<unsigned char>>;

class Deliverable {
public:
    Deliverable() = default;
    Deliverable(FileBytes bytes); // NOLINT: implicit, bytes in memory
    // A file that is never changed while it is read; `keep` lives as long as any copy (what
    // removes the file once nobody reads it). Throws std::runtime_error when it is not there.
    static Deliverable file(std::filesystem::path path, std::shared_ptr<const void> keep = {});

    std::uint64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Hands the bytes over in order, a megabyte at a time; false when the sink refused a piece
    // or a file could not be read to its end.
    bool writeTo(const ByteSink& sink) const;
    // The bytes for a PDF reader; a file is opened, not read. Throws pdf::PdfError.
    pdf::PdfSource pdf() const;
    // The bytes themselves, read into memory when they are a file (for small files and tests).
    std::vector<unsigned char> bytes() const;

private:
    FileBytes memory_;
    std::filesystem::path path_;
    std::shared_ptr<const void> keep_;
    std::uint64_t size_ = 0;
};

} // namespace tessary
