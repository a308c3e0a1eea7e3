#include "app/store/whole_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "app/store/file_handle.hpp"
#include "app/store/store_error.hpp"

namespace tessary {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPartialSuffix = ".partial";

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
    return "." + std::to_string(::getpid()) + "-" + std::to_string(random()) + kPartialSuffix;
}

} // namespace

void writeWholeFile(const fs::path& target, const unsigned char* data, std::size_t size,
                    const fs::path& storeFolder) {
    writeWholeFile(
        target,
        [&](const ByteSink& sink) {
            return sink({reinterpret_cast<const char*>(data), size});
        },
        storeFolder);
}

void writeWholeFile(const fs::path& target, const std::function<bool(const ByteSink&)>& write,
                    const fs::path& storeFolder) {
    std::error_code ec;
    const fs::path partial = target.parent_path() / temporaryName();
    FileHandle out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) throw storeWriteError(storeFolder, errno);
    errno = 0;
    const bool written = write([&](std::string_view piece) {
        return writeAll(out.get(), reinterpret_cast<const unsigned char*>(piece.data()),
                        piece.size());
    });
    if (!written || ::fsync(out.get()) != 0 || !out.close()) {
        const int error = errno;
        fs::remove(partial, ec);
        throw storeWriteError(storeFolder, error);
    }
    if (::rename(partial.c_str(), target.c_str()) != 0) {
        const int error = errno;
        fs::remove(partial, ec);
        throw storeWriteError(storeFolder, error);
    }
    syncFolder(target.parent_path());
}

bool isPartialFileName(const std::string& name) {
    return name.size() > 1 && name.front() == '.' && name.ends_with(kPartialSuffix);
}

} // namespace tessary
