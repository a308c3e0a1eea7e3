// `tessary run` end to end: the five deliverables of the example, and damaged input that must
// fail with one sentence and leave nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/pipeline/sha256.hpp"
#include "cli_process.hpp"
#include "pdf_builder.hpp"
#include "result/takeoff_json.hpp"

using namespace tessary;
using namespace tessary::testing;
namespace fs = std::filesystem;

namespace {

// Exercises the run command from shell to finished folder, with HOME moved into a scratch folder
// so that the default output location can be inspected. The first test takes the folder and file
// list from the JSON answer and checks them against the disk and against independent tools such as
// sha256sum, qpdf and ffprobe. The second runs a table of bad inputs and unusable output folders,
// each with a new home, and checks that no output appears.
const fs::path kExample = fs::path(TESSARY_SOURCE_DIR) / "assets/example/Lakeside-LotF.pdf";

// Runs `tessary run` with HOME pointing at `home`, so the default folder lands inside it.
Outcome run(const fs::path& home, const std::string& args) {
    // Both variables are set for this one command, so the test process keeps its own environment
    // and the user's configuration folder is not consulted through XDG_CONFIG_HOME.
    return runCaught(home, "HOME='" + home.string() + "' XDG_CONFIG_HOME='" + (home / "config").string() + "' " +
                               TESSARY_CLI + " run " + args);
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

} // namespace

TEST(RunCommand, TheExampleGivesFiveCheckedDeliverablesInTheDocumentsFolder) {
    const fs::path home = freshDir("run", "example");
    const Outcome o = run(home, quoted(kExample) + " --json");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The whole of stdout is parsed, so any stray text around the JSON would throw and fail the
    // test.
    const Json outcome = Json::parse(o.out);
    const fs::path folder = outcome["folder"].get<std::string>();
    // The home folder was emptied beforehand, so the first run under this name must land in v1.
    EXPECT_EQ(folder, home / "Documents" / "Tessary" / outcome["name"].get<std::string>() / "v1");

    ASSERT_EQ(outcome["files"].size(), 5u);
    const char* names[] = {"Overlay.pdf", "Schedule.xlsx", "Discrepancies.md", "Summary.pdf",
                           "Walkthrough.mp4"};
    for (std::size_t i = 0; i < 5; ++i) {
        const Json& f = outcome["files"][i];
        EXPECT_EQ(f["name"], names[i]);
        const fs::path path = folder / names[i];
        ASSERT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(f["bytes"].get<std::uintmax_t>(), fs::file_size(path));
        // sha256sum prints 64 hex digits before the file name, hence the cut at 64.
        EXPECT_EQ(f["sha256"], shell("sha256sum " + quoted(path)).substr(0, 64)) << names[i];
    }
    // With the five names already found above, a count of 5 means no temporary or extra file was
    // left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5);

    // grep -c prints the number of matching lines, so "0\n" means no line mentions a warning;
    // stderr is merged before the pipe so that its lines are counted too.
    for (const char* pdf : {"Overlay.pdf", "Summary.pdf"})
        EXPECT_EQ(shell("qpdf --check " + quoted(folder / pdf) + " 2>&1 | grep -ci warn"), "0\n")
            << pdf;
    EXPECT_EQ(
        shell("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height "
              "-of csv=p=0 " +
              quoted(folder / "Walkthrough.mp4")),
        "h264,1280,720\n");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(slurp(folder / "Discrepancies.md").rfind("# ", 0), 0u);
    EXPECT_NE(shell("unzip -p " + quoted(folder / "Schedule.xlsx") + " xl/workbook.xml")
                  .find("name=\"Schedule\""),
              std::string::npos);
    EXPECT_NE(outcome["summary"].get<std::string>().find(": 14 sheets, "), std::string::npos)
        << outcome["summary"];
}

TEST(RunCommand, DamagedInputFailsWithOneSentenceAndLeavesNothing) {
    const fs::path dir = freshDir("run", "damaged");
    const std::string good = [] {
        planset::PdfBuilder b;
        auto& p = b.addPage();
        p.text(2200, 100, 40, "C-1");
        auto bytes = b.build();
        return std::string(bytes.begin(), bytes.end());
    }();
    std::ofstream(dir / "truncated.pdf", std::ios::binary) << good.substr(0, good.size() / 2);
    std::ofstream(dir / "empty.pdf");
    std::ofstream(dir / "good.pdf", std::ios::binary) << good;
    ASSERT_EQ(std::system(("qpdf --encrypt user-secret owner-secret 256 -- " +
                           quoted(dir / "good.pdf") + " " + quoted(dir / "encrypted.pdf"))
                              .c_str()),
              0);
    fs::create_directory(dir / "folder.pdf");
    std::ofstream(dir / "a-file") << "x";

    // The last two cases use a sound PDF and fail on the output side: one asks for a folder
    // beneath a regular file, the other names that regular file as the folder.
    const std::pair<std::string, std::string> cases[] = {
        {quoted(dir / "truncated.pdf"), "This PDF is incomplete"},
        {quoted(dir / "empty.pdf"), "This file is not a PDF."},
        {quoted(dir / "encrypted.pdf"), "This PDF is protected by a password"},
        {quoted(dir / "folder.pdf"), "Could not read"},
        {quoted(dir / "missing.pdf"), "Could not read"},
        {quoted(dir / "good.pdf") + " --out " + quoted(dir / "a-file" / "out"),
         "Could not write the deliverables"},
        {quoted(dir / "good.pdf") + " --out " + quoted(dir / "a-file"),
         "Could not write the deliverables"},
    };
    for (const auto& [args, expected] : cases) {
        // This folder is emptied for every case and lies beside the input folder, not in it, so
        // captured output does not disturb the count at the end.
        const fs::path home = freshDir("run", "home");
        const Outcome o = run(home, args);
        EXPECT_EQ(o.exitCode, 1) << args;
        EXPECT_EQ(o.err.rfind(expected, 0), 0u) << args << ": " << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_FALSE(fs::exists(home / "Documents")) << args;
    }
    // The six entries are the truncated, empty, good and encrypted PDFs, folder.pdf and a-file;
    // missing.pdf must not have come into being.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 6);
}
