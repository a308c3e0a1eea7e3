// `tessary analyze --site FILE`: the site model as JSON, or null when the set has no site.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "pdf_builder.hpp"

namespace fs = std::filesystem;

namespace {

// Generates small grading plans, runs analyze with the site option on them and reads back the JSON
// it wrote. gradingPlan varies just the stated scale, so a usable scale and "NTS" separate the two
// outcomes, a site object and a plain null. A last run aims the output at a folder that does not
// exist and expects a failure that says so.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Stderr is sent to the same file as stdout, so that one file holds either the normal output or
// the error text the assertions print.
int run(const std::string& args, const fs::path& out) {
    std::string cmd = std::string(TESSARY_CLI) + " analyze " + args + " >'" + out.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two grading sheets at the given scale, each with six contour labels spread over the sheet.
fs::path gradingPlan(const fs::path& dir, const std::string& scale) {
    planset::PdfBuilder b;
    for (int i = 1; i <= 2; ++i) {
        auto& p = b.addPage();
        p.text(2250, 160, 30, "GRADING PLAN");
        p.text(2250, 100, 40, "C-" + std::to_string(i));
        p.text(2250, 60, 12, "SCALE: " + scale);
        // The labels read 100 to 105 and climb diagonally from (200, 300) to (1700, 1050), giving
        // six different elevations at six separate places.
        for (int k = 0; k < 6; ++k) p.text(200 + 300 * k, 300 + 150 * k, 8, std::to_string(100 + k));
    }
    // The name uses the length of the scale because the scale text holds quotes and would break
    // the shell quoting: the 30-foot scale gives "Grading 8.pdf" and NTS gives "Grading 3.pdf".
    fs::path file = dir / ("Grading " + std::to_string(scale.size()) + ".pdf");
    b.save(file.string());
    return file;
}

} // namespace

TEST(AnalyzeSite, WritesTheSiteModelOrNull) {
    fs::path dir = fs::temp_directory_path() / ("tessary-site-" + std::to_string(getpid()));
    fs::create_directories(dir);

    fs::path scaled = gradingPlan(dir, "1\" = 30'");
    ASSERT_EQ(run("--site '" + (dir / "site.json").string() + "' '" + scaled.string() + "'",
                  dir / "out.txt"),
              0)
        << slurp(dir / "out.txt");
    auto site = nlohmann::json::parse(slurp(dir / "site.json"));
    ASSERT_TRUE(site.is_object()) << slurp(dir / "site.json");
    EXPECT_EQ(site["source"]["sheets"], (nlohmann::json{"C-1", "C-2"}));
    EXPECT_EQ(site["source"]["feetPerInch"], 30);
    // Two sheets with six labels each make the 12, though both sheets carry the same values at the
    // same places.
    EXPECT_EQ(site["elevations"].size(), 12u) << "12 labelled elevations keep the site";
    EXPECT_EQ(site["grid"]["z"].size(), 150u * 150u);

    fs::path unscaled = gradingPlan(dir, "NTS");
    ASSERT_EQ(run("--site '" + (dir / "none.json").string() + "' '" + unscaled.string() + "'",
                  dir / "out.txt"),
              0)
        << slurp(dir / "out.txt");
    EXPECT_EQ(slurp(dir / "none.json"), "null\n");

    // The "missing" folder was never created, so the tool must report the failure rather than make
    // the folder.
    EXPECT_EQ(run("--site '" + (dir / "missing" / "site.json").string() + "' '" +
                      scaled.string() + "'",
                  dir / "out.txt"),
              1);
    EXPECT_NE(slurp(dir / "out.txt").find("Could not write"), std::string::npos)
        << slurp(dir / "out.txt");
    fs::remove_all(dir);
}
