/*
 * Checks the small steps that turn a run's output into records: hashing, translating worker
 * progress into stages, refusing incomplete deliverables and listing the complete ones. The
 * deliverables tests fill a map from kDeliverableNames, and that list's order, not the order of
 * filling, decides how files are named in messages and in the manifest. The manifest's hashes are
 * compared with sha256Hex, which is itself checked against known digests first.
 */
#include <gtest/gtest.h>

#include "app/pipeline/deliverables.hpp"
#include "app/pipeline/run_stage.hpp"
#include "app/pipeline/sha256.hpp"

using namespace tessary;

// Both digests contain bytes below 16, such as the 01 in "8f01cfea", which would lose a digit if
// they weren't padded to two.
TEST(Sha256Hex, LowerCaseHexWithLeadingZeros) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(StageFromWorkerProgress, StepAndFraction) {
    struct Case {
        const char* message;
        const char* step;
        std::optional<double> fraction;
    };
    // Several worker phases share one step: overlay and schedule become markup, while open, read
    // and site become read. The fraction is page over pages, so 3 of 12 gives 0.25. It is left out
    // when either number is missing or when pages is 0, which avoids dividing by zero.
    const Case cases[] = {
        {R"({"type":"progress","phase":"read","message":"Reading sheet 3 of 12","page":3,"pages":12})",
         "read", 0.25},
        {R"({"type":"progress","phase":"overlay","message":"Marking up your sheets"})", "markup",
         std::nullopt},
        {R"({"type":"progress","phase":"overlay","message":"Marking up sheet 1 of 4","page":1,"pages":4})",
         "markup", 0.25},
        {R"({"type":"progress","phase":"schedule","message":"x"})", "markup", std::nullopt},
        {R"({"type":"progress","phase":"open","message":"Opened 4 sheets","pages":4})", "read",
         std::nullopt},
        {R"({"type":"progress","phase":"read","message":"m","page":2})", "read", std::nullopt},
        {R"({"type":"progress","phase":"read","message":"m","page":0,"pages":0})", "read",
         std::nullopt},
        {R"({"type":"progress","phase":"site","message":"Building the site from the grading contours"})",
         "read", std::nullopt},
    };
    for (const Case& c : cases) {
        RunStage stage = stageFromWorkerProgress(Json::parse(c.message));
        EXPECT_EQ(stage.step, c.step) << c.message;
        EXPECT_EQ(stage.fraction, c.fraction) << c.message;
        EXPECT_EQ(stage.message, Json::parse(c.message)["message"]) << c.message;
    }
}

namespace {

FileBytes bytesOf(std::string_view text) {
    return std::make_shared<const std::vector<unsigned char>>(text.begin(), text.end());
}

} // namespace

TEST(CheckDeliverables, NamesEveryMissingOrEmptyFileInOrder) {
    DeliverableBytes files;
    for (std::string_view name : kDeliverableNames)
        files[std::string(name)] = bytesOf("x");
    EXPECT_NO_THROW(checkDeliverables(files));

    files["Walkthrough.mp4"] = bytesOf("");
    try {
        checkDeliverables(files);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not produce Walkthrough.mp4.");
    }
    // Walkthrough.mp4 is still empty from the check above, so both files are named, a missing one
    // and an empty one, with Schedule.xlsx first as in kDeliverableNames.
    files.erase("Schedule.xlsx");
    try {
        checkDeliverables(files);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not produce Schedule.xlsx, Walkthrough.mp4.");
    }
}

TEST(BuildManifest, EveryFileInDeliverablesOrder) {
    DeliverableBytes files;
    for (std::string_view name : kDeliverableNames)
        files[std::string(name)] = bytesOf(name);
    // Each file's content is its own name, so sizes and hashes differ between files and a mix-up
    // would show. "Overlay.pdf" is 11 characters long, hence the 11 bytes in the JSON below.
    auto manifest = buildManifest(files);
    ASSERT_EQ(manifest.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(manifest[i].name, kDeliverableNames[i]);
        EXPECT_EQ(manifest[i].bytes, static_cast<std::int64_t>(kDeliverableNames[i].size()));
        EXPECT_EQ(manifest[i].sha256, sha256Hex(kDeliverableNames[i]));
    }
    EXPECT_EQ(Json(manifest[0]).dump(),
              R"({"name":"Overlay.pdf","bytes":11,"sha256":")" + manifest[0].sha256 + "\"}");
}
