// Messages between the run pipeline and its analysis worker: one JSON record per line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessary {

// Writes whole lines to a file descriptor, retrying short writes. Throws
// std::runtime_error when the other side has gone.
class MessageWriter {
public:
    explicit MessageWriter(int fd) : fd_(fd) {}
    void writeLine(std::string_view line);

private:
    int fd_;
};

// Reads lines from a file descriptor through one buffer.
class MessageReader {
public:
    explicit MessageReader(int fd) : fd_(fd) {}
    // The next line without its line feed; nothing at the end of input.
    std::optional<std::string> readLine();

private:
    // Reads more input into the buffer; false at the end of input.
    bool fill();

    int fd_;
    std::string buffer_;
    std::size_t start_ = 0;
};

} // namespace tessary
