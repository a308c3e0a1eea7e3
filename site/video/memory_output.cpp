/*
 * Backs an FFmpeg format context with a byte vector that grows in memory. One write context fills
 * the vector, and read contexts opened through the format's callbacks go over the same bytes, each
 * with its own cursor. The cursor travels as the opaque pointer that the static read, write and
 * seek functions cast back. A cursor holds an offset, not an address, so it stays valid when the
 * vector grows.
 */
#include "site/video/memory_output.hpp"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>

namespace tessary::site {

namespace {

constexpr int kBufferSize = 64 * 1024;

} // namespace

AVIOContext* MemoryOutput::newContext(Cursor* cursor, bool writable) {
    // FFmpeg may replace this buffer with another, so it has to come from av_malloc, and it is
    // later freed through the context's own field, not through this pointer.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer) return nullptr;
    AVIOContext* pb = avio_alloc_context(buffer, kBufferSize, writable ? 1 : 0, cursor,
                                         writable ? nullptr : &MemoryOutput::read,
                                         writable ? &MemoryOutput::write : nullptr,
                                         &MemoryOutput::seek);
    if (!pb) av_free(buffer);
    return pb;
}

bool MemoryOutput::attach(AVFormatContext* format) {
    writeContext_ = newContext(&writer_, true);
    if (!writeContext_) return false;
    // The format keeps raw pointers to this object and its context, so it must not use them once
    // this object is destroyed.
    format->pb = writeContext_;
    format->opaque = this;
    format->io_open = &MemoryOutput::openForReading;
    format->io_close2 = &MemoryOutput::closeReader;
    return true;
}

MemoryOutput::~MemoryOutput() {
    if (writeContext_) {
        av_freep(&writeContext_->buffer);
        avio_context_free(&writeContext_);
    }
}

int MemoryOutput::write(void* opaque, std::uint8_t* data, int size) {
    auto* cursor = static_cast<Cursor*>(opaque);
    auto& bytes = cursor->output->bytes_;
    const auto end = static_cast<std::size_t>(cursor->position) + static_cast<std::size_t>(size);
    try {
        // With 100 bytes held, 20 written at 90 grow the vector to 110, while 20 at 40 overwrite
        // in place. A gap left by seeking past the end is filled with zeros.
        if (end > bytes.size()) bytes.resize(end);
    } catch (const std::bad_alloc&) {
        // An exception must not unwind through FFmpeg's C code, so running out of memory becomes
        // an error code.
        return AVERROR(ENOMEM);
    }
    std::memcpy(bytes.data() + cursor->position, data, static_cast<std::size_t>(size));
    cursor->position = static_cast<std::int64_t>(end);
    return size;
}

int MemoryOutput::read(void* opaque, std::uint8_t* data, int size) {
    auto* cursor = static_cast<Cursor*>(opaque);
    const auto& bytes = cursor->output->bytes_;
    const auto total = static_cast<std::int64_t>(bytes.size());
    if (cursor->position >= total) return AVERROR_EOF;
    const int n = static_cast<int>(std::min<std::int64_t>(size, total - cursor->position));
    std::memcpy(data, bytes.data() + cursor->position, static_cast<std::size_t>(n));
    cursor->position += n;
    return n;
}

std::int64_t MemoryOutput::seek(void* opaque, std::int64_t offset, int whence) {
    auto* cursor = static_cast<Cursor*>(opaque);
    const auto size = static_cast<std::int64_t>(cursor->output->bytes_.size());
    switch (whence & ~AVSEEK_FORCE) {
    // A question about the size, answered without moving the cursor.
    case AVSEEK_SIZE: return size;
    case SEEK_SET: break;
    case SEEK_CUR: offset += cursor->position; break;
    case SEEK_END: offset += size; break;
    default: return AVERROR(EINVAL);
    }
    if (offset < 0) return AVERROR(EINVAL);
    cursor->position = offset;
    return offset;
}

int MemoryOutput::openForReading(AVFormatContext* format, AVIOContext** pb, const char*,
                                 int flags, AVDictionary**) {
    if ((flags & AVIO_FLAG_READ) == 0 || (flags & AVIO_FLAG_WRITE) != 0) return AVERROR(EINVAL);
    auto* cursor = new (std::nothrow) Cursor{static_cast<MemoryOutput*>(format->opaque), 0};
    if (!cursor) return AVERROR(ENOMEM);
    *pb = newContext(cursor, false);
    if (!*pb) {
        delete cursor;
        return AVERROR(ENOMEM);
    }
    return 0;
}

int MemoryOutput::closeReader(AVFormatContext*, AVIOContext* pb) {
    if (!pb) return 0;
    delete static_cast<Cursor*>(pb->opaque);
    av_freep(&pb->buffer);
    avio_context_free(&pb);
    return 0;
}

} // namespace tessary::site
