// An FFmpeg output held in memory that the MP4 muxer can seek in and read back, so its
// fast-start pass (moving the index in front of the media data) needs no temporary file.
#pragma once

#include <cstdint>
#include <vector>

struct AVFormatContext;
struct AVIOContext;
struct AVDictionary;

namespace tessary::site {

class MemoryOutput {
public:
    // Gives `format` a seekable write context over this object's bytes and the open/close
    // callbacks through which the muxer re-reads them. Returns false when out of memory.
    bool attach(AVFormatContext* format);
    // Frees the write context; the bytes stay.
    ~MemoryOutput();

    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    static int write(void* opaque, std::uint8_t* data, int size);
    static int read(void* opaque, std::uint8_t* data, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);
    static int openForReading(AVFormatContext* format, AVIOContext** pb, const char* url,
                              int flags, AVDictionary** options);
    static int closeReader(AVFormatContext* format, AVIOContext* pb);

    struct Cursor {
        MemoryOutput* output = nullptr;
        std::int64_t position = 0;
    };
    static AVIOContext* newContext(Cursor* cursor, bool writable);

    std::vector<std::uint8_t> bytes_;
    Cursor writer_{this, 0};
    AVIOContext* writeContext_ = nullptr;
};

} // namespace tessary::site
