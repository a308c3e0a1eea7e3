// The analysis worker through its real process: the messages it sends, in order.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/pipeline/produce_deliverables.hpp"
#include "app/pipeline/worker_answer.hpp"
#include "app/pipeline/worker_process.hpp"
#include "app/worker/worker_messages.hpp"
#include "pdf_builder.hpp"

using namespace tessary;
namespace fs = std::filesystem;

namespace {

// Talks to the analysis worker as a separate process, one JSON request in and one JSON message per
// line out. Most tests build a request with requestFor, pass it to converse and check the
// collected messages: progress first, then a single done or error, or nothing for a request that
// can't be used. The last test goes through produceDeliverables instead, to see how a run reports
// a worker that dies. The tests share one folder per process, so file names in it must not clash.
const fs::path kExample = fs::path(TESSARY_SOURCE_DIR) / "assets/example/Lakeside-LotF.pdf";

fs::path workDir() {
    fs::path dir = fs::temp_directory_path() / ("tessary-worker-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

struct Conversation {
    std::vector<Json> messages; // every line the worker sent, decoded
};

// Sends `request` as one line to a fresh worker and reads everything it answers.
Conversation converse(const std::string& request) {
    // A new process serves each conversation, so no state carries over from an earlier request.
    WorkerProcess worker({TESSARY_CLI, "worker"});
    worker.sendRequest(request);
    Conversation c;
    // Reading stops at done or when no further line comes; the error and no-answer tests rely on
    // the second way out.
    while (std::optional<std::string> line = worker.messages().readLine()) {
        c.messages.push_back(Json::parse(*line));
        if (c.messages.back()["type"] == "done") break;
    }
    return c;
}

// Where the worker is asked to write the overlay.
fs::path overlayPath() {
    return workDir() / "Overlay.pdf";
}

// The size is whatever the caller states, not a measurement, which lets a test claim 2460000 bytes
// for a tiny file.
std::string requestFor(const fs::path& path, const std::string& fileName, std::int64_t size) {
    return requestMessage({path.string(), fileName, size, "", overlayPath().string()}).dump();
}

// The sheets are titled as grading plans but state no scale, so the scale is what the site lacks.
std::string unscaledPlanSet() {
    planset::PdfBuilder b;
    for (int i = 0; i < 2; ++i) {
        auto& p = b.addPage();
        p.text(2200, 100, 40, "C-" + std::to_string(i + 1));
        p.text(100, 300, 12, "GRADING PLAN");
    }
    auto bytes = b.build();
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(Worker, ExampleProgressInOrderThenOneDone) {
    const Conversation c = converse(requestFor(kExample, "Lakeside-LotF.pdf",
                                               static_cast<std::int64_t>(fs::file_size(kExample))));
    ASSERT_GE(c.messages.size(), 2u);
    std::vector<std::string> texts;
    for (const Json& m : c.messages)
        if (m["type"] == "progress") texts.push_back(m["message"]);
    // front() on an empty vector is undefined, so the test has to stop here if no progress came.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().rfind("Opening Lakeside-LotF.pdf (", 0), 0u) << texts.front();
    EXPECT_EQ(texts.front().substr(texts.front().size() - 4), " MB)");
    std::vector<std::string> expected = {"Opened 14 sheets"};
    for (int i = 1; i <= 14; ++i)
        expected.push_back("Reading sheet " + std::to_string(i) + " of 14");
    for (const char* t : {"Indexing title blocks", "Finding tags, schedules and call-outs",
                          "Checking every sheet against every other sheet", "Done",
                          "Building the site from the grading contours", "Marking up your sheets"})
        expected.push_back(t);
    for (int i = 1; i <= 14; ++i)
        expected.push_back("Marking up sheet " + std::to_string(i) + " of 14");
    // The opening message depends on the file size and was checked in pieces above; the rest must
    // match exactly, 1 + 14 + 6 + 14 = 35 texts. The "Done" among them is a progress text, not the
    // message of type done.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), expected);

    const Json& done = c.messages.back();
    ASSERT_EQ(done["type"], "done");
    // Counting everything that is not progress catches an error message as well as a second done.
    EXPECT_EQ(std::count_if(c.messages.begin(), c.messages.end(),
                            [](const Json& m) { return m["type"] != "progress"; }),
              1);
    EXPECT_EQ(done["result"]["planSet"]["fileName"], "Lakeside-LotF.pdf");
    EXPECT_EQ(done["indexCount"], 1);
    EXPECT_TRUE(done["site"].is_object());
    EXPECT_EQ(done["discrepancies"].get<std::string>().rfind("# ", 0), 0u);
    // The overlay is in the file the request named, as long as the answer says.
    EXPECT_EQ(done["overlay"]["bytes"].get<std::uintmax_t>(), fs::file_size(overlayPath()));
    std::string head(5, '\0');
    std::ifstream(overlayPath(), std::ios::binary).read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

TEST(Worker, OpeningMessageUsesTheFileSizeInMillionsOfBytes) {
    const fs::path dir = workDir();
    std::ofstream(dir / "Site.pdf") << "not a pdf";
    const Conversation c = converse(requestFor(dir / "Site.pdf", "Site.pdf", 2460000));
    ASSERT_GE(c.messages.size(), 1u);
    // The size is divided by 1000000: 2460000 gives 2.46, shown as 2.5. Dividing by 1048576 would
    // give 2.3.
    EXPECT_EQ(c.messages.front()["message"], "Opening Site.pdf (2.5 MB)");
}

TEST(Worker, AFileThatCannotBeOpenedGetsOneErrorAndNoDone) {
    const fs::path dir = workDir();
    std::ofstream(dir / "broken.pdf") << "%PDF-1.7\nthis is not the rest of a PDF\n";
    const Conversation c = converse(requestFor(dir / "broken.pdf", "broken.pdf", 40));
    // Two messages in all: the opening progress is sent before the file proves unreadable, and the
    // error then ends the conversation without a done.
    ASSERT_EQ(c.messages.size(), 2u);
    EXPECT_EQ(c.messages[0]["type"], "progress");
    EXPECT_EQ(c.messages[1]["type"], "error");
    EXPECT_FALSE(c.messages[1]["message"].get<std::string>().empty());
}

TEST(Worker, APipeGivenAsThePlanSetIsRefusedNotWaitedOn) {
    const fs::path pipe = workDir() / "plans.pdf";
    // mkfifo fails if the name already exists, so a leftover from an earlier run has to go first.
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // does here, so a worker that simply opened it would hang this test.
    const Conversation c = converse(requestFor(pipe, "plans.pdf", 40));
    ASSERT_EQ(c.messages.size(), 2u);
    EXPECT_EQ(c.messages[1]["type"], "error");
    EXPECT_EQ(c.messages[1]["message"], "The plan set could not be read.");
    fs::remove(pipe);
}

TEST(Worker, AMessageWithoutAFileGetsNoAnswer) {
    // In turn these lack the file, its path and its size, then come an array in place of an object
    // and text that is not JSON.
    for (const char* request :
         {R"({"name":"Lot F"})", R"({"file":{"name":"x.pdf"}})",
          R"({"file":{"path":"/x.pdf","name":"x.pdf"}})", "[1]", "not json"}) {
        const Conversation c = converse(request);
        EXPECT_TRUE(c.messages.empty()) << request;
    }
}

TEST(Worker, NoStatedScaleMeansNoSite) {
    const fs::path dir = workDir();
    std::ofstream(dir / "unscaled.pdf", std::ios::binary) << unscaledPlanSet();
    const Conversation c = converse(requestFor(dir / "unscaled.pdf", "unscaled.pdf", 100));
    ASSERT_FALSE(c.messages.empty());
    ASSERT_EQ(c.messages.back()["type"], "done") << c.messages.back().dump();
    EXPECT_TRUE(c.messages.back()["site"].is_null());
}

TEST(Worker, AWorkerKilledMidRunFailsTheRunWithOnePlainMessage) {
    // The worker's output is cut after three lines: it dies of the broken pipe mid-run.
    const std::vector<std::string> cutShort = {"/bin/sh", "-c", "\"$0\" worker | head -n 3",
                                               TESSARY_CLI};
    const PlanSetFile file{kExample.string(), "Lakeside-LotF.pdf",
                           static_cast<std::int64_t>(fs::file_size(kExample))};
    std::vector<RunStage> stages;
    try {
        // The shell receives the tool's path as $0, and head exits after three lines, so a later
        // write by the worker hits a closed pipe. The callback collects the stages that got
        // through before that.
        produceDeliverables(file, "", [&](const RunStage& s) { stages.push_back(s); }, cutShort);
        // FAIL records the failure and returns from the test, so the catch block below is entered
        // only by a real exception.
        FAIL() << "the run should fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The plan set could not be read.");
    }
    // Three lines passed through head, and each must have been reported as a stage before the run
    // failed.
    EXPECT_EQ(stages.size(), 3u);
}
