#include "pdf/pdf_source.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pdf/document.hpp"

namespace tessary::pdf {

struct PdfSource::OpenFile {
    int fd = -1;
    std::uint64_t size = 0;
    ~OpenFile() {
        if (fd >= 0) close(fd);
    }
};

PdfSource::PdfSource(std::shared_ptr<const std::vector<unsigned char>> bytes)
    : held_(HeldBytes::of(std::move(bytes))) {}

PdfSource::PdfSource(HeldBytes bytes) : held_(std::move(bytes)) {}

PdfSource PdfSource::openFile(const std::filesystem::path& path) {
    auto file = std::make_shared<OpenFile>();
    // Not blocking, so a pipe given as the plan set is refused instead of waited on.
    file->fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (file->fd < 0 || fstat(file->fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw PdfError("The plan set could not be read.");
    file->size = static_cast<std::uint64_t>(status.st_size);
    PdfSource source;
    source.file_ = std::move(file);
    return source;
}

std::uint64_t PdfSource::size() const {
    return file_ ? file_->size : held_.bytes.size();
}

std::size_t PdfSource::read(std::uint64_t offset, unsigned char* out, std::size_t count) const {
    if (!file_) {
        if (offset >= held_.bytes.size()) return 0;
        const std::size_t n = std::min<std::uint64_t>(count, held_.bytes.size() - offset);
        std::memcpy(out, held_.bytes.data() + offset, n);
        return n;
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = pread(file_->fd, out + done, count - done,
                                static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw PdfError("The plan set could not be read.");
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

int PdfSource::descriptor() const {
    return file_ ? file_->fd : -1;
}

} // namespace tessary::pdf
