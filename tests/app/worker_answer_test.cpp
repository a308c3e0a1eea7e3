// The pipeline's side of the worker protocol, against stand-in workers that print crafted
// messages, die or never answer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/pipeline/worker_answer.hpp"
#include "app/pipeline/worker_process.hpp"
#include "app/worker/worker_messages.hpp"

using namespace tessary;
namespace fs = std::filesystem;

namespace {

// A worker that prints `output` whatever it is asked.
std::vector<std::string> printingWorker(const std::string& output) {
    // The counter gives each call its own file, which the failure test needs because it builds its
    // whole table of workers before running the first.
    static int n = 0;
    fs::path file =
        fs::temp_directory_path() /
        ("tessary-worker-output-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    // The unnamed stream is closed at the end of this statement, so the whole output is on disk
    // before cat can open it.
    std::ofstream(file, std::ios::binary) << output;
    // Given a file name, cat does not read its standard input, so the output is the same for any
    // request, and it exits at the end of the file.
    return {"/bin/cat", file.string()};
}

// One exchange as the test sees it: either `answer` is set or `failure` holds the exception's
// text, and `stages` keeps the progress reported before that point.
struct Received {
    std::optional<WorkerAnswer> answer;
    std::string failure;
    std::vector<RunStage> stages;
};

// The overlay a stand-in worker "wrote": these bytes in a file of their own, or no file.
fs::path overlayFile(const std::optional<std::string>& bytes) {
    // With no bytes the path is still returned but nothing exists there, as if a worker announced
    // an overlay it had not written.
    static int n = 0;
    fs::path file = fs::temp_directory_path() / ("tessary-overlay-" + std::to_string(getpid()) +
                                                 "-" + std::to_string(n++) + ".pdf");
    if (bytes) std::ofstream(file, std::ios::binary) << *bytes;
    return file;
}

// The length is given because the bytes include a NUL: built from the pointer alone, the string
// would end after the first line.
const std::string kOverlay("%PDF-1.7\n\x00\x01\n%%EOF\n", 17);

Received receive(const std::vector<std::string>& command,
                 const std::optional<std::string>& overlay = kOverlay) {
    Received r;
    const fs::path overlayPath = overlayFile(overlay);
    try {
        // Constructed inside the try so that a command that cannot start is recorded like a later
        // failure. The worker is also destroyed before receive() returns, which the failure test's
        // check for leftover children depends on.
        WorkerProcess worker(command);
        worker.sendRequest(
            requestMessage({"/nowhere.pdf", "Site.pdf", 10, "", overlayPath.string()}).dump());
        r.answer = receiveWorkerAnswer(worker.messages(),
                                       [&](const RunStage& s) { r.stages.push_back(s); },
                                       {overlayPath, {}});
    } catch (const std::runtime_error& e) {
        r.failure = e.what();
    }
    return r;
}

// `announced` is the overlay size the message claims, passed separately from the file so that a
// case can make the two disagree.
std::string doneLine(std::size_t announced) {
    TakeoffResult result;
    result.planSet.name = "Lakeside";
    return doneMessage(result, "# Report\n", Json(), 1, announced).dump() + "\n";
}

} // namespace

TEST(WorkerAnswer, ProgressThenDoneWithTheOverlayFile) {
    const std::string out =
        R"j({"type":"progress","phase":"open","message":"Opening Site.pdf (0.0 MB)"})j"
        "\n"
        R"j({"type":"mystery","message":"ignored"})j"
        "\n"
        R"j([1,2,3])j"
        "\n"
        R"j("just text")j"
        "\n"
        R"j({"type":"progress","phase":"overlay","message":"Marking up sheet 1 of 2","page":1,"pages":2})j"
        "\n" +
        doneLine(kOverlay.size());
    Received r = receive(printingWorker(out));
    ASSERT_TRUE(r.answer) << r.failure;
    EXPECT_EQ(r.answer->overlay.bytes(), std::vector<unsigned char>(kOverlay.begin(), kOverlay.end()));
    EXPECT_EQ(r.answer->result.planSet.name, "Lakeside");
    EXPECT_EQ(r.answer->discrepancies, "# Report\n");
    EXPECT_TRUE(r.answer->site.is_null());
    EXPECT_EQ(r.answer->indexCount, 1);
    // Five lines come before the done message, but only the two progress messages become stages:
    // the unknown type, the array and the bare string are passed over without ending the exchange.
    ASSERT_EQ(r.stages.size(), 2u);
    EXPECT_EQ(r.stages[0].step, "read");
    EXPECT_EQ(r.stages[1].step, "markup");
    // Page 1 of 2 gives 0.5.
    EXPECT_EQ(r.stages[1].fraction, 0.5);
}

TEST(WorkerAnswer, EveryFailureIsOnePlainSentence) {
    const std::string unreadable = "The plan set could not be read.";
    // `overlay` defaults to the valid file, so only the row about a missing overlay has to name
    // it.
    struct Case {
        std::vector<std::string> command;
        std::string message;
        std::optional<std::string> overlay = kOverlay;
    };
    // The rows with no error text of their own share one sentence, whether the worker prints
    // garbage or nothing, stops after progress, announces 4000 bytes for a much shorter file,
    // sends a malformed result, is killed or exits with 3. Only a command that cannot be started
    // gets a different one.
    const Case cases[] = {
        {printingWorker(R"j({"type":"error","message":"This file is not a PDF."})j"
                        "\n"),
         "This file is not a PDF."},
        {printingWorker(R"j({"type":"error"})j"
                        "\n"),
         unreadable},
        {printingWorker("garbage that is not a message\n"), unreadable},
        {printingWorker(""), unreadable},
        {printingWorker(R"j({"type":"progress","phase":"read","message":"Reading sheet 1 of 2"})j"),
         unreadable},
        {printingWorker(doneLine(4000)), unreadable},
        {printingWorker(doneLine(kOverlay.size())), unreadable, std::nullopt},
        {printingWorker(R"j({"type":"done","result":7})j"
                        "\n"),
         unreadable},
        {{"/bin/sh", "-c", "kill -9 $$"}, unreadable},
        {{"/bin/sh", "-c", "read request; exit 3"}, unreadable},
        {{"/nonexistent/tessary", "worker"}, "The analysis could not be started."},
    };
    for (const auto& [command, message, overlay] : cases) {
        Received r = receive(command, overlay);
        EXPECT_FALSE(r.answer) << command.back();
        EXPECT_EQ(r.failure, message) << command.back();
    }
    // Every worker was reaped.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means the process has no children left; an unreaped worker would have made waitpid
    // return its id, and one still running would have given 0.
    EXPECT_EQ(errno, ECHILD);
}
