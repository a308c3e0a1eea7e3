// quick-start-guide OUT.pdf EXAMPLE.pdf DOCS: writes the quick-start guide with the example plan
// set's figures (read by the analysis) and the interface's screenshots from the docs folder.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analyze_plan_set.hpp"
#include "deliverables/brand_assets.hpp"
#include "example_figures.hpp"
#include "quick_start_pdf.hpp"

namespace fs = std::filesystem;
using namespace tessary;

namespace {

std::string wholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw std::runtime_error(path.string() + " could not be read.");
    if (bytes.empty()) throw std::runtime_error(path.string() + " is missing or empty.");
    return bytes;
}

// Written under a temporary name and renamed, so a failed build leaves no partial guide.
void writeWhole(const fs::path& path, const std::vector<unsigned char>& bytes) {
    fs::create_directories(path.parent_path());
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error(partial.string() + " could not be written.");
    }
    fs::rename(partial, path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: quick-start-guide OUT.pdf EXAMPLE.pdf DOCS\n", stderr);
        return 2;
    }
    try {
        const fs::path out = argv[1], example = argv[2], docs = argv[3];
        const std::string pdf = wholeFile(example);
        auto bytes = std::make_shared<const std::vector<unsigned char>>(pdf.begin(), pdf.end());
        const PlanSetInfo info{"Lakeside Lot F", example.filename().string(),
                               static_cast<std::int64_t>(pdf.size())};
        const quickstart::ExampleFigures figures =
            quickstart::exampleFigures(analyzePlanSet(std::move(bytes), info).result);
        const quickstart::Screenshots screenshots{
            wholeFile(docs / "workspace-run-1440.png"), wholeFile(docs / "workspace-1440.png"),
            wholeFile(docs / "views-conflicts.png"), wholeFile(docs / "views-schedule.png")};
        writeWhole(out, quickstart::writeQuickStartPdf(figures, screenshots, loadBrandAssets()));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
