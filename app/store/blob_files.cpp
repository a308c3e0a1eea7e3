#include "app/store/blob_files.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "app/pipeline/sha256.hpp"
#include "app/store/file_handle.hpp"
#include "app/store/store_error.hpp"
#include "app/store/whole_file.hpp"

namespace tessary {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

} // namespace

OpenBlob::~OpenBlob() { ::close(fd_); }

bool OpenBlob::writeTo(const ByteSink& sink) const {
    std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(size_, kPieceBytes)));
    std::uint64_t done = 0;
    while (done < size_) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size_ - done, piece.size()));
        const ssize_t n = ::pread(fd_, piece.data(), want, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (!sink({piece.data(), static_cast<std::size_t>(n)})) return false;
        done += static_cast<std::uint64_t>(n);
    }
    return true;
}

fs::path BlobFiles::pathOf(const std::string& sha256) const {
    return storeFolder_ / "blobs" / sha256.substr(0, 2) / sha256;
}

std::string BlobFiles::put(const Deliverable& bytes) const {
    const std::optional<std::string> digest = sha256Hex(bytes);
    if (!digest) throw storeReadError(storeFolder_);
    const std::string& sha256 = *digest;
    const fs::path target = pathOf(sha256);
    std::error_code ec;
    if (fs::exists(target, ec)) return sha256;

    fs::create_directories(target.parent_path(), ec);
    if (ec) throw storeWriteError(storeFolder_, ec.value());
    writeWholeFile(target, [&](const ByteSink& sink) { return bytes.writeTo(sink); }, storeFolder_);
    return sha256;
}

FileBytes BlobFiles::get(const std::string& sha256) const {
    FileHandle in(::open(pathOf(sha256).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) throw storeReadError(storeFolder_);
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::read(in.get(), bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw storeReadError(storeFolder_);
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

Deliverable BlobFiles::file(const std::string& sha256) const {
    try {
        return Deliverable::file(pathOf(sha256));
    } catch (const std::runtime_error&) {
        throw storeReadError(storeFolder_);
    }
}

HeldBytes BlobFiles::map(const std::string& sha256) const {
    FileHandle in(::open(pathOf(sha256).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) throw storeReadError(storeFolder_);
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0) return {};
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, in.get(), 0);
    if (mapped == MAP_FAILED) throw storeReadError(storeFolder_);
    std::shared_ptr<const void> owner(mapped, [size](const void* at) { ::munmap(const_cast<void*>(at), size); });
    return {{static_cast<const unsigned char*>(mapped), size}, std::move(owner)};
}

void BlobFiles::removeAllBut(const std::set<std::string>& kept) const {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(storeFolder_ / "blobs", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it.depth() != 1 || !it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        std::error_code gone;
        if (isPartialFileName(name) || !kept.count(name)) fs::remove(it->path(), gone);
    }
}

std::shared_ptr<const OpenBlob> BlobFiles::open(const std::string& sha256) const {
    FileHandle in(::open(pathOf(sha256).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) throw storeReadError(storeFolder_);
    auto blob = std::make_shared<const OpenBlob>(in.get(), static_cast<std::uint64_t>(st.st_size));
    in.release();
    return blob;
}

} // namespace tessary
