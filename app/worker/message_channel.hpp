// Messages between the run pipeline and its analysis worker: one JSON record per line, and
// a message's binary payload as a frame of exactly the length the line announced.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// Writes whole lines and frames to a file descriptor, retrying short writes. Throws
// std::runtime_error when the other side has gone.
class MessageWriter {
public:
    explicit MessageWriter(int fd) : fd_(fd) {}
    void writeLine(std::string_view line);
    void writeFrame(const void* data, std::size_t size);

private:
    int fd_;
};

// Reads lines and frames from a file descriptor through one buffer.
class MessageReader {
public:
    explicit MessageReader(int fd) : fd_(fd) {}
    // The next line without its line feed; nothing at the end of input.
    std::optional<std::string> readLine();
    // Exactly `size` bytes read straight into one buffer; nothing when input ends first.
    std::optional<std::vector<unsigned char>> readFrame(std::size_t size);

private:
    // Reads more input into the buffer; false at the end of input.
    bool fill();

    int fd_;
    std::string buffer_;
    std::size_t start_ = 0;
};

} // namespace tessary
