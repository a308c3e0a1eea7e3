// Every MuPDF call runs inside fz_try or in a stream callback MuPDF itself guards; no C++
// exception crosses MuPDF.
#include "pdf/source_stream.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace tessary::pdf {

namespace {

// One stream's state. It holds its own copy of the source, so the descriptor can be asked for at
// each refill, and its own buffer, so no other stream can overwrite bytes still unread here.
struct FileState {
    PdfSource source;
    std::array<unsigned char, 64 * 1024> buffer;
};

// Refills an empty buffer from stream->pos, which afterwards is the file offset just past the
// buffered bytes. It hands back the first byte as already consumed, or EOF when nothing is left.
int nextFromFile(fz_context* ctx, fz_stream* stream, size_t) {
    auto* state = static_cast<FileState*>(stream->state);
    ssize_t n;
    // A signal can interrupt the read before any byte arrives; that is a retry, not an error.
    do {
        n = pread(state->source.descriptor(), state->buffer.data(), state->buffer.size(),
                  static_cast<off_t>(stream->pos));
    } while (n < 0 && errno == EINTR);
    if (n < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "read error");
    stream->rp = state->buffer.data();
    stream->wp = state->buffer.data() + n;
    stream->pos += n;
    if (n == 0) return EOF;
    return *stream->rp++;
}

void seekInFile(fz_context* ctx, fz_stream* stream, int64_t offset, int whence) {
    auto* state = static_cast<FileState*>(stream->state);
    const auto size = static_cast<int64_t>(state->source.size());
    int64_t target = offset;
    // pos marks the end of the buffer, not the reader's place: with pos 65536 and 65000 bytes
    // unread, the reader stands at 536.
    if (whence == SEEK_CUR) target = stream->pos - (stream->wp - stream->rp) + offset;
    if (whence == SEEK_END) target = size + offset;
    if (target < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek before the start");
    stream->pos = target;
    // Equal pointers mean an empty buffer, so the next read has to refill from the new position.
    stream->rp = stream->wp = state->buffer.data();
}

void dropFileState(fz_context*, void* state) {
    delete static_cast<FileState*>(state);
}

} // namespace

fz_stream* openSourceStream(fz_context* ctx, const PdfSource& source) {
    if (!source.isFile()) return fz_open_memory(ctx, source.memory().data(), source.memory().size());
    FileState* state = nullptr;
    try {
        state = new FileState{source, {}};
    } catch (...) {
        fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory");
    }
    // From here MuPDF owns the state: it calls dropFileState when the stream goes, and also when
    // creating the stream fails.
    fz_stream* stream = fz_new_stream(ctx, state, nextFromFile, dropFileState);
    stream->seek = seekInFile;
    return stream;
}

} // namespace tessary::pdf
