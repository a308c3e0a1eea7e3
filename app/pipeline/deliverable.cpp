#include "app/pipeline/deliverable.hpp"

#include <fcntl.h>

#include <stdexcept>

#include "app/store/blob_files.hpp"

namespace tessary {

Deliverable::Deliverable(FileBytes bytes)
    : memory_(std::move(bytes)), size_(memory_ ? memory_->size() : 0) {}

Deliverable Deliverable::file(std::filesystem::path path, std::shared_ptr<const void> keep) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw std::runtime_error("A deliverable's file is missing.");
    Deliverable d;
    d.path_ = std::move(path);
    d.keep_ = std::move(keep);
    d.size_ = size;
    return d;
}

bool Deliverable::writeTo(const ByteSink& sink) const {
    if (memory_) return sink({reinterpret_cast<const char*>(memory_->data()), memory_->size()});
    if (path_.empty()) return true;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 && OpenBlob(fd, size_).writeTo(sink);
}

pdf::PdfSource Deliverable::pdf() const {
    if (!path_.empty()) return pdf::PdfSource::openFile(path_);
    return memory_;
}

std::vector<unsigned char> Deliverable::bytes() const {
    if (memory_) return *memory_;
    std::vector<unsigned char> out;
    out.reserve(static_cast<std::size_t>(size_));
    if (!writeTo([&](std::string_view piece) {
            out.insert(out.end(), piece.begin(), piece.end());
            return true;
        }))
        throw std::runtime_error("A deliverable's file could not be read.");
    return out;
}

} // namespace tessary
