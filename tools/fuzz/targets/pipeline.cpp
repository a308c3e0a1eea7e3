// A whole run on a plan set given as bytes: the analysis worker, then the schedule, the
// walkthrough and the summary. A child process per input would hide the worker's coverage from
// the fuzzer, so the worker's own entry (the function `tessary worker` runs) is called in this
// process, reading its request from one file in memory and writing its messages into another,
// and the pipeline reads them back and finishes the run as it does after a worker's answer.
// A plan set the engine reads must give all five deliverables with every sheet in the overlay;
// a refusal is an answer only while the engine is still reading.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/pipeline/produce_deliverables.hpp"
#include "app/worker/analysis_worker.hpp"
#include "app/worker/message_channel.hpp"
#include "app/worker/worker_messages.hpp"
#include "common/failure_message.hpp"
#include "pdf/document.hpp"

namespace {

// A file in memory, closed with the object; `path` names it for a reader that opens paths.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int fd() const { return fd_; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }
    void write(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(fd_, bytes, size);
            if (n <= 0) std::abort();
            bytes += n;
            size -= std::size_t(n);
        }
    }
    void rewind() { lseek(fd_, 0, SEEK_SET); }

private:
    int fd_;
};

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessary;
    const auto started = std::chrono::steady_clock::now();
    MemoryFile planSet, request, messages;
    planSet.write(data, size);
    const std::string line =
        requestMessage({planSet.path(), "fuzz.pdf", std::int64_t(size), ""}).dump() + "\n";
    request.write(line.data(), line.size());
    request.rewind();
    runAnalysisWorker(request.fd(), messages.fd());
    messages.rewind();

    MessageReader reader(messages.fd());
    std::string step;
    WorkerAnswer answer;
    try {
        answer = receiveWorkerAnswer(reader, [&](const RunStage& s) { step = s.step; });
    } catch (const std::runtime_error& e) {
        // Marking up begins only once the engine has read the plan set.
        if (step == "markup" && e.what() != std::string(kOutOfMemoryMessage))
            finding("the mark-up failed a plan set the engine read", e.what());
        return 0;
    }
    FinishedRun run;
    try {
        run = finishDeliverables(std::move(answer), {}, started);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::runtime_error& e) {
        finding("a run the engine read gave no deliverables", e.what());
    }
    const int overlayPages = pdf::Document::open(run.files.at("Overlay.pdf").pdf())->pageCount();
    if (overlayPages != run.indexCount + int(run.result.sheets.size()))
        finding("the overlay does not hold every sheet",
                std::to_string(overlayPages) + " pages for " +
                    std::to_string(run.result.sheets.size()) + " sheets");
    return 0;
}
