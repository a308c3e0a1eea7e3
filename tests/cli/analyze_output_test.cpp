// `tessary analyze` outputs: the summary, the complete JSON result and the deliverables folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "odd_font_pdf.hpp"
#include "pdf_builder.hpp"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison or parse in the caller.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `args` reaches the shell unchanged, so callers put single quotes around paths and names with
// spaces. Both output streams go to `out`: a failing run's messages can be shown from it, but a
// run whose output is parsed as JSON must print nothing else there.
int run(const std::string& args, const fs::path& out) {
    std::string cmd =
        std::string(TESSARY_CLI) + " analyze " + args + " >'" + out.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. A shell that did not exit normally
    // gives -1, which cannot pass for the 0 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each page carries its own number, so page 2 has "C-2" and "CB-2" and the tests can tell the
// sheets apart. The space in the file name makes the quoting in the commands matter.
fs::path samplePlan(const fs::path& dir) {
    planset::PdfBuilder b;
    for (int i = 1; i <= 2; ++i) {
        auto& p = b.addPage();
        p.text(2250, 160, 30, "GRADING PLAN");
        p.text(2250, 100, 40, "C-" + std::to_string(i));
        p.text(2250, 60, 12, "SCALE: 1\" = 30'");
        p.text(600, 800, 10, "CB-" + std::to_string(i));
    }
    fs::path file = dir / "Two Sheets.pdf";
    b.save(file.string());
    return file;
}

} // namespace

TEST(AnalyzeOutput, JsonIsTheCompleteResultAndOutWritesTheDeliverables) {
    fs::path dir = fs::temp_directory_path() / ("tessary-analyze-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path plan = samplePlan(dir);

    // Without the quotes the shell would split the name at its spaces and take '&' as the end of a
    // background command.
    ASSERT_EQ(run("--json --name 'Lot F & Co' '" + plan.string() + "'", dir / "json.txt"), 0)
        << slurp(dir / "json.txt");
    auto result = nlohmann::json::parse(slurp(dir / "json.txt"));
    EXPECT_EQ(result["engineVersion"], "1.0.0");
    EXPECT_EQ(result["planSet"]["name"], "Lot F & Co");
    EXPECT_EQ(result["planSet"]["fileName"], "Two Sheets.pdf");
    EXPECT_EQ(result["planSet"]["pages"], 2);
    ASSERT_EQ(result["sheets"].size(), 2u);
    EXPECT_EQ(result["sheets"][1]["label"], "C-2");
    EXPECT_EQ(result["totals"][0]["category"], "drainage");

    // Neither of these two levels exists yet, so the run has to create both.
    fs::path out = dir / "deliverables" / "v1";
    ASSERT_EQ(run("--out '" + out.string() + "' '" + plan.string() + "'", dir / "summary.txt"), 0)
        << slurp(dir / "summary.txt");
    std::string summary = slurp(dir / "summary.txt");
    EXPECT_NE(summary.find("What this takeoff is sure of"), std::string::npos) << summary;
    EXPECT_NE(summary.find((out / "Schedule.xlsx").string()), std::string::npos) << summary;
    // rfind with position 0 can match only at the start, so this is a prefix test: 0 when the text
    // begins with "# ", npos otherwise.
    EXPECT_EQ(slurp(out / "Discrepancies.md").rfind("# ", 0), 0u);
    EXPECT_EQ(slurp(out / "Schedule.xlsx").rfind("PK", 0), 0u) << "a zip package";
    for (const char* pdf : {"Overlay.pdf", "Summary.pdf"}) {
        EXPECT_NE(summary.find((out / pdf).string()), std::string::npos) << summary;
        EXPECT_EQ(slurp(out / pdf).rfind("%PDF-", 0), 0u) << pdf;
    }
    // An MP4 file opens with a box whose first four bytes are its size and the next four its type,
    // hence the offset of 4.
    EXPECT_EQ(slurp(out / "Walkthrough.mp4").substr(4, 4), "ftyp");
    // The distance to the default-constructed end iterator is the number of entries, so a leftover
    // temporary file would make it 6.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 5)
        << "five files and no temporary one";
    // A failed ASSERT returns before this line, which leaves the folder and its outputs on disk.
    fs::remove_all(dir);
}

TEST(AnalyzeOutput, SetWithNoTextStillGivesAValidResult) {
    fs::path dir = fs::temp_directory_path() / ("tessary-notext-" + std::to_string(getpid()));
    fs::create_directories(dir);
    planset::PdfBuilder b;
    // One page holds only lines and the other only an image, so the two sheets come out as
    // different kinds; with no sheet number to read, the second is labelled by its position, "Page
    // 2".
    b.addPage().polyline({{100, 100}, {900, 700}, {1500, 300}});
    b.addPage().image(0, 0, 2448, 1584, 32, 32);
    fs::path plan = dir / "linework.pdf";
    b.save(plan.string());

    ASSERT_EQ(run("--json '" + plan.string() + "'", dir / "json.txt"), 0)
        << slurp(dir / "json.txt");
    auto result = nlohmann::json::parse(slurp(dir / "json.txt"));
    ASSERT_EQ(result["sheets"].size(), 2u);
    EXPECT_EQ(result["sheets"][0]["kind"], "vector");
    EXPECT_EQ(result["sheets"][1]["kind"], "raster");
    EXPECT_EQ(result["sheets"][1]["label"], "Page 2");
    EXPECT_TRUE(result["items"].empty());
    EXPECT_FALSE(result["notes"].empty());
    EXPECT_EQ(result["planSet"]["name"], "linework") << "named after its file";
    fs::remove_all(dir);
}

TEST(AnalyzeOutput, TextThatIsNotUnicodeReachesEveryOutputAsReplacementCharacters) {
    fs::path dir = fs::temp_directory_path() / ("tessary-surrogate-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The title's '~' maps to a lone UTF-16 surrogate in the font's ToUnicode map, and the file
    // name holds a byte that is not UTF-8.
    fs::path plan = dir / "odd\xFF.pdf";
    std::ofstream(plan, std::ios::binary)
        << planset::oddFontPdf(planset::OddFont::LoneSurrogate,
                               {{2250, 160, 30, "LAKE~SIDE GRADING"}, {2250, 100, 40, "C-1"}},
                               2448, 1584);
    // The three bytes EF BF BD are U+FFFD in UTF-8. The plan set's name is the title in title
    // case, while the sheet's own title, checked further down, keeps its capitals.
    const std::string replaced = "Lake\xEF\xBF\xBDside Grading";

    ASSERT_EQ(run("'" + plan.string() + "'", dir / "summary.txt"), 0) << slurp(dir / "summary.txt");
    EXPECT_NE(slurp(dir / "summary.txt").find(replaced), std::string::npos) << slurp(dir / "summary.txt");

    ASSERT_EQ(run("--json --out '" + (dir / "out").string() + "' '" + plan.string() + "'",
                  dir / "json.txt"),
              0)
        << slurp(dir / "json.txt");
    std::string json = slurp(dir / "json.txt");
    // With --out as well, the JSON is followed by lines starting with "Wrote", which would break
    // the parse, so the text is cut there. If no such line is found, find gives npos and substr
    // keeps the whole text.
    auto result = nlohmann::json::parse(json.substr(0, json.find("\nWrote")));
    EXPECT_EQ(result["planSet"]["name"], replaced);
    EXPECT_EQ(result["planSet"]["fileName"], "odd\xEF\xBF\xBD.pdf");
    EXPECT_EQ(result["sheets"][0]["title"], "LAKE\xEF\xBF\xBDSIDE GRADING");

    EXPECT_NE(slurp(dir / "out" / "Discrepancies.md").find(replaced), std::string::npos);
    fs::path sheets = dir / "sheets.xml";
    // The workbook is a zip package, so its text has to be unpacked before it can be searched. -p
    // sends the matching members to standard output one after another, which spares the test from
    // knowing which worksheet holds the title. The pattern is quoted so that unzip expands it and
    // not the shell.
    std::string cmd = "unzip -p '" + (dir / "out" / "Schedule.xlsx").string() +
                      "' 'xl/worksheets/*.xml' >'" + sheets.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(slurp(sheets).find("LAKE\xEF\xBF\xBDSIDE GRADING"), std::string::npos);
    fs::remove_all(dir);
}
