#include "app/store/blob_files.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <vector>

#include "app/pipeline/sha256.hpp"
#include "app/store/store_error.hpp"

namespace tessary {

namespace fs = std::filesystem;

namespace {

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over to another owner.
    void release() { fd_ = -1; }
    // Closes now and reports whether closing worked (a delayed write error shows here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename inside `folder` survive a power cut.
void syncFolder(const fs::path& folder) {
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

std::string temporaryName() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return "." + std::to_string(::getpid()) + "-" + std::to_string(random()) + ".partial";
}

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

std::string BlobFiles::put(const FileBytes& bytes) const {
    const std::string sha256 =
        sha256Hex({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    const fs::path target = pathOf(sha256);
    std::error_code ec;
    if (fs::exists(target, ec)) return sha256;

    fs::create_directories(target.parent_path(), ec);
    if (ec) throw storeWriteError(storeFolder_, ec.value());
    const fs::path partial = target.parent_path() / temporaryName();
    FileHandle out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) throw storeWriteError(storeFolder_, errno);
    if (!writeAll(out.get(), bytes->data(), bytes->size()) || ::fsync(out.get()) != 0 ||
        !out.close()) {
        const int error = errno;
        fs::remove(partial, ec);
        throw storeWriteError(storeFolder_, error);
    }
    if (::rename(partial.c_str(), target.c_str()) != 0) {
        const int error = errno;
        fs::remove(partial, ec);
        throw storeWriteError(storeFolder_, error);
    }
    syncFolder(target.parent_path());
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

std::shared_ptr<const OpenBlob> BlobFiles::open(const std::string& sha256) const {
    FileHandle in(::open(pathOf(sha256).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) throw storeReadError(storeFolder_);
    auto blob = std::make_shared<const OpenBlob>(in.get(), static_cast<std::uint64_t>(st.st_size));
    in.release();
    return blob;
}

} // namespace tessary
