// `tessary compare` end to end: the example against its first addendum written to a folder as
// Changes.md and Changes.xlsx, and input it must refuse with one sentence, touching nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cli_process.hpp"
#include "plan_set.hpp"

using namespace tessary::testing;
namespace fs = std::filesystem;

namespace {

// Drives the compare command as a user would, through the shell, and checks both what it prints
// and what it leaves on disk. The first test builds the addendum set, compares the example with it
// and looks inside the written text and workbook; the second feeds it input it must refuse. Each
// test works in its own fresh folder, which also holds the captured output while the command runs.
const fs::path kExample = fs::path(TESSARY_SOURCE_DIR) / "assets/example/Lakeside-LotF.pdf";

// The arguments go to the shell as they stand, so callers must put single quotes around paths
// themselves.
Outcome compare(const fs::path& scratch, const std::string& args) {
    return runCaught(scratch, std::string(TESSARY_CLI) + " compare " + args);
}

} // namespace

TEST(CompareCommand, TheAddendumsChangesGoToTheFolderAsTextAndWorkbook) {
    const fs::path dir = freshDir("compare", "addendum");
    const fs::path addendum = dir / "Lakeside-LotF.pdf";
    planset::example::buildAddendumSet().save(addendum.string());
    const fs::path out = dir / "changes";
    const Outcome o = compare(dir, "'" + kExample.string() + "' '" + addendum.string() +
                                       "' --out '" + out.string() + "'");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string markdown = slurp(out / "Changes.md");
    EXPECT_TRUE(markdown.starts_with("# Changes — ")) << markdown;
    EXPECT_NE(markdown.find("**1 sheet added, 1 sheet removed, 3 sheets revised, 1 count "
                            "changed, 2 conflicts resolved.**"),
              std::string::npos)
        << markdown;
    EXPECT_NE(markdown.find("- Changed: R7-8 "), std::string::npos) << markdown;
    // Stdout must begin with the exact contents of Changes.md; what follows that text is not
    // checked here.
    EXPECT_TRUE(o.out.starts_with(markdown)) << "stdout is the text, then the files written";

    const std::string workbook = (out / "Changes.xlsx").string();
    // An xlsx workbook is a zip archive, so unzip -p can print one XML part of it without a
    // spreadsheet library.
    const std::string names = shell("unzip -p '" + workbook + "' xl/workbook.xml");
    for (const char* name : {"Sheets", "Counts", "Conflicts", "Totals"})
        EXPECT_NE(names.find(std::string("name=\"") + name + "\""), std::string::npos) << name;
    // The four worksheets are stored as sheet1.xml to sheet4.xml, and every one of them must carry
    // a filter.
    for (int i = 1; i <= 4; ++i)
        EXPECT_NE(
            shell("unzip -p '" + workbook + "' xl/worksheets/sheet" + std::to_string(i) + ".xml")
                .find("<autoFilter"),
            std::string::npos)
            << "worksheet " << i;
    fs::remove_all(dir);
}

TEST(CompareCommand, RefusesWithOneSentenceAndKeepsTheUsersFiles) {
    const fs::path dir = freshDir("compare", "refusals");
    const fs::path held = dir / "held";
    fs::create_directories(held);
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the command runs.
    std::ofstream(held / "Changes.xlsx") << "the user's own workbook";
    std::ofstream(dir / "notes.pdf") << "not a PDF at all";
    const std::string example = "'" + kExample.string() + "'";
    struct Case {
        std::string args;
        std::string sentenceStart;
    };
    // An empty sentence start matches whatever was printed, so the notes.pdf case rests on the
    // exit code, the single line on stderr and the empty stdout.
    const Case cases[] = {
        {example + " '" + (dir / "missing.pdf").string() + "'", "Could not read"},
        {example + " '" + (dir / "notes.pdf").string() + "'", ""},
        {example + " " + example + " --out '" + held.string() + "'",
         held.string() + " already holds Changes.xlsx"},
    };
    for (const Case& c : cases) {
        const Outcome o = compare(dir, c.args);
        EXPECT_EQ(o.exitCode, 1) << c.args;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.err.starts_with(c.sentenceStart)) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
    }
    EXPECT_EQ(slurp(held / "Changes.xlsx"), "the user's own workbook");
    // Changes.md was free to be written, so its absence shows that one name already taken stops
    // both files, not just the workbook.
    EXPECT_FALSE(fs::exists(held / "Changes.md"));
    fs::remove_all(dir);
}
