// The complete analysis output (page models and the result) of a few pages from each kind of
// plan-set writer, fingerprinted: reading and detection may get faster, never different. The
// digests were recorded from the analysis before its speed work; a change to what the engine
// finds must record them again, on purpose. They cover the records as the sheet index's own
// rules fill them: the fields a second reading of the title blocks adds to a sheet are left
// out (their own tests check them), and a value that reading filled in would change a digest.
// A sheet's fingerprint is left out the same way: it is a digest of lines the pages already
// hold, and the comparison's tests check it.
// The two dense sets were recorded again once, for one change only: their title blocks name
// the project (RIVERBEND COMMONS), so the set is named after it instead of its first sheet's
// title, with a note that says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analyze_plan_set.hpp"
#include "app/pipeline/sha256.hpp"
#include "cairo_dense_set.hpp"
#include "dense_set.hpp"
#include "page/page_json.hpp"

using namespace tessary;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes exampleSet() {
    return fileBytes(fs::path(TESSARY_SOURCE_DIR) / "assets/example/Lakeside-LotF.pdf");
}

Bytes builderDenseSet() {
    return planset::buildDenseSet(6).build();
}

// Sheet 2 is shown glyph by glyph and sheet 5 is turned on its page.
Bytes cairoDenseSet() {
    const fs::path path =
        fs::temp_directory_path() / ("tessary-digest-cairo-" + std::to_string(::getpid()) + ".pdf");
    planset::writeCairoDenseSet(6, path);
    Bytes bytes = fileBytes(path);
    fs::remove(path);
    return bytes;
}

std::string analysisDigest(Bytes bytes, const std::string& fileName) {
    auto shared = std::make_shared<const Bytes>(std::move(bytes));
    const PlanSetInfo info{"", fileName, static_cast<std::int64_t>(shared->size())};
    const Analysis analysis = analyzePlanSet(shared, info, {}, 2, [] { return std::int64_t{0}; });
    Json result = analysis.result;
    for (Json& sheet : result["sheets"]) {
        sheet.erase("titleBlock");
        sheet.erase("notes");
        sheet.erase("fingerprint");
    }
    const Json output{{"pages", Json(analysis.pages)}, {"result", result}};
    return sha256Hex(output.dump(2));
}

struct Case {
    const char* name;
    const char* fileName;
    Bytes (*make)();
    const char* digest;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class AnalysisOutput : public ::testing::TestWithParam<Case> {};

TEST_P(AnalysisOutput, IsTheRecordedOne) {
    const Case& c = GetParam();
    EXPECT_EQ(analysisDigest(c.make(), c.fileName), c.digest);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, AnalysisOutput,
    ::testing::Values(Case{"example", "Lakeside-LotF.pdf", exampleSet,
                           "372c99cc622ac1458edfd1e694b347a8801db8339688b43ef8ffeca1f4871859"},
                      Case{"builder_dense", "dense-6.pdf", builderDenseSet,
                           "ced08e025f7bd468ebf25a98200a7eae4e57c70da12afba1f8fb9b66b51bb9c1"},
                      Case{"cairo_dense", "dense-cairo-6.pdf", cairoDenseSet,
                           "5542303783fae0f4208fafda5e02eaae8f73f6e9f4b6b4d1c93eaf95b6f6ed72"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
