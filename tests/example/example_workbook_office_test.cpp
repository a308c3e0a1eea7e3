// The example plan set's deliverables written by the command line, and its workbook opened in
// an office suite (headless LibreOffice) without a repair: every worksheet converts and shows
// its rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ExampleDeliverables, WorkbookOpensInAnOfficeSuiteWithItsRows) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "soffice is not on PATH";
    // The process id keeps runs that happen at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("tessary-example-office-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string example = std::string(TESSARY_SOURCE_DIR) + "/assets/example/Lakeside-LotF.pdf";
    const std::string analyze = std::string(TESSARY_CLI) + " analyze --out '" + dir.string() +
                                "' '" + example + "' >/dev/null";
    ASSERT_EQ(std::system(analyze.c_str()), 0) << analyze;
    // file_size throws if the file is missing, so this checks both that it exists and that it has
    // content.
    EXPECT_GT(fs::file_size(dir / "Discrepancies.md"), 0u);

    // A profile of its own keeps this run apart from any office session already open, and timeout
    // ends a conversion that hangs. The last filter option, -1, writes every worksheet to a CSV
    // file of its own.
    const std::string convert =
        "cd '" + dir.string() + "' && timeout 300 soffice -env:UserInstallation=file://" +
        (dir / "profile").string() +
        " --headless --norestore --convert-to "
        "'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true,false,false,-1' "
        "--outdir out Schedule.xlsx >/dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0) << convert;

    struct Sheet {
        const char* name;
        const char* mustShow;
    };
    // Each sheet is checked for one text it must contain, in a file named after workbook and
    // sheet, such as Schedule-Site data.csv.
    for (const Sheet& s : {Sheet{"Schedule", "CB-1"}, Sheet{"Conflicts", "C-01"},
                           Sheet{"Site data", "Site Area"}, Sheet{"Sheet index", "C2.0"}}) {
        fs::path csv = dir / "out" / (std::string("Schedule-") + s.name + ".csv");
        ASSERT_TRUE(fs::exists(csv)) << csv;
        EXPECT_NE(readText(csv).find(s.mustShow), std::string::npos) << s.name;
    }
    // Reached only if no fatal check failed; otherwise the output stays on disk for inspection.
    fs::remove_all(dir);
}
