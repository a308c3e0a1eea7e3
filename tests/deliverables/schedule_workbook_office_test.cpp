// Opens the workbook in an office suite (LibreOffice, headless) and reads every worksheet back
// as CSV, the way an estimator's spreadsheet program shows the cells.
#include "deliverables/schedule/schedule_workbook.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sample_takeoff.hpp"

namespace tessary {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file can't be opened, so the caller checks first that it exists.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool hasLine(const std::string& csv, const std::string& line) {
    // The added line breaks make the search match whole lines only, and let the first and last
    // line of the file match too. Searching for "3,Page 3" therefore does not match a longer line
    // that merely starts with it.
    return ("\n" + csv + "\n").find("\n" + line + "\n") != std::string::npos;
}

// Owns a fresh folder for the length of a scope. The destructor removes it with its contents, also
// when a failed ASSERT leaves the test early.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "schedule-office-XXXXXX").string();
        // mkdtemp writes the final name over the XXXXXX in place, so it needs a writable string,
        // and path_ is taken from that string only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder");
        path_ = pattern;
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(ScheduleWorkbookInOffice, EveryWorksheetOpensWithItsRows) {
    // A machine without the office suite skips the test instead of failing it.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "soffice is not on PATH";

    ScratchFolder scratch;
    const std::vector<std::uint8_t> bytes = writeScheduleWorkbook(testing::sampleTakeoff());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the conversion opens it.
    std::ofstream(scratch.path() / "Schedule.xlsx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    // A private profile lets the conversion run as any user and beside other conversions;
    // the last filter option (-1) writes one CSV file per worksheet, cells as shown.
    const std::string command =
        "cd '" + scratch.path().string() +
        "' && timeout 300 soffice -env:UserInstallation=file://" +
        (scratch.path() / "profile").string() +
        " --headless --norestore --convert-to "
        "'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true,false,false,-1' "
        "--outdir out Schedule.xlsx >/dev/null 2>&1";
    // The status is non-zero when the folder change or the conversion fails, or when the
    // 300-second limit runs out. The test stops here, since the checks below need the CSV files.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    struct Expected {
        std::string sheet;
        std::vector<std::string> lines;
    };
    // Cells that hold a comma or a quote come back quoted, with inner quotes doubled: 18" RCP
    // storm pipe reads "18"" RCP storm pipe". Numbers appear as formatted, so 240.5 reads 240.50
    // and 43560.5 reads 43,560.5. Empty cells keep their commas: the title line has 11 of them for
    // 12 columns.
    const std::vector<Expected> sheets = {
        {"Schedule",
         {"Tessary — Schedule — Riverside Commons & Annex,,,,,,,,,,,",
          "#,Mark,Type,Description,Dimensions,Glass / material spec,Quantity,Unit,Status,Reason,"
          "Sheet reference,First location on the sheet",
          "1,CB-1,Drainage structures,Catch basin type C,4 ft dia,Precast · Type C,12,EA,OK,,"
          "\"C-1, C-2\",\"C-1 @ 12.3 in right, 4.0 in down\"",
          "2,,Pipe,\"18\"\" RCP storm pipe\",,,240.50,LF,VERIFY,"
          "Length read from a call-out · Existing pipe to remain upstream,C-2,"
          "\"C-2 @ 3.0 in right, 7.3 in down\"",
          ",,Totals by category,,,,,,,,,", ",,Water,None in this set,,,,,,,,",
          ",,Curb & gutter,,,,to measure,LF,,1 row to verify · 1 to measure,,"}},
        {"Conflicts",
         {"ID,What conflicts,Value,Where (sheet @ inches from top-left),Difference,"
          "Why it costs money",
          ",,103.00,\"C-2 @ 20.1 in right, 3.0 in down\",,"}},
        {"Site data",
         {"Item,Value,Unit,Where",
          "Total Site Area,\"43,560.5\",SF,\"C-1 @ 30.0 in right, 2.5 in down\""}},
        {"Sheet index",
         {"Page,Sheet,Title,Scale,Kind,Size (in),Title block notes", "3,Page 3,,,scanned,11.7 x 8.5,"}},
    };
    for (const Expected& e : sheets) {
        // The converter names a file after the workbook and the worksheet, for example
        // "Schedule-Site data.csv".
        const fs::path csv = scratch.path() / "out" / ("Schedule-" + e.sheet + ".csv");
        ASSERT_TRUE(fs::exists(csv)) << csv;
        const std::string text = readText(csv);
        for (const std::string& line : e.lines)
            EXPECT_TRUE(hasLine(text, line)) << e.sheet << ": missing\n"
                                             << line << "\nin\n"
                                             << text;
    }
}

} // namespace
} // namespace tessary
