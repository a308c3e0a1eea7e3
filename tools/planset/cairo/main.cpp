// planset-dense-cairo OUT.pdf [--sheets N]: writes the dense set through Cairo's PDF surface.
#include "cairo_dense_set.hpp"

#include <CLI/CLI.hpp>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fmt/format.h>

int main(int argc, char** argv) {
    CLI::App app{"Write the dense plan set through another PDF writer (Cairo)."};
    std::string out;
    int sheets = 300;
    app.add_option("out", out, "PDF file to write")->required();
    // A count outside the range, such as 0, ends in the parse macro below, which prints the error
    // and returns from main before any file is written.
    app.add_option("--sheets", sheets, "number of sheets")->check(CLI::Range(1, 100000));
    CLI11_PARSE(app, argc, argv);

    try {
        const auto start = std::chrono::steady_clock::now();
        planset::writeCairoDenseSet(sheets, out);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // The size is read only after the writer has returned and the file is finished. file_size
        // throws on failure, so it too ends in the handler below with exit code 1.
        fmt::print("Wrote {}: {} sheets, {} bytes in {:.1f} s.\n", out, sheets,
                   std::filesystem::file_size(out), took.count());
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
    return 0;
}
