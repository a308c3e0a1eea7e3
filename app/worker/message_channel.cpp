#include "app/worker/message_channel.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tessary {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;
// A line longer than this is not a message of ours.
constexpr std::size_t kLongestLine = std::size_t{1} << 30;

// send() with MSG_NOSIGNAL on sockets, so a vanished reader is an error and not SIGPIPE;
// write() on pipes and files.
ssize_t writeSome(int fd, const char* data, std::size_t size) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode)) return send(fd, data, size, MSG_NOSIGNAL);
    return write(fd, data, size);
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = writeSome(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("The analysis stopped before it could answer.");
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

} // namespace

void MessageWriter::writeLine(std::string_view line) {
    std::string withEnd;
    withEnd.reserve(line.size() + 1);
    withEnd.append(line);
    withEnd.push_back('\n');
    writeAll(fd_, withEnd.data(), withEnd.size());
}

bool MessageReader::fill() {
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kReadChunk);
    ssize_t n;
    do
        n = read(fd_, buffer_.data() + old, kReadChunk);
    while (n < 0 && errno == EINTR);
    buffer_.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
    return n > 0;
}

std::optional<std::string> MessageReader::readLine() {
    std::size_t scanned = 0; // bytes after start_ known to hold no line feed
    for (;;) {
        std::size_t end = buffer_.find('\n', start_ + scanned);
        if (end != std::string::npos) {
            std::string line = buffer_.substr(start_, end - start_);
            start_ = end + 1;
            return line;
        }
        scanned = buffer_.size() - start_;
        if (scanned > kLongestLine || !fill()) return std::nullopt;
    }
}

} // namespace tessary
