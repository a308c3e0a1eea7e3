// Writing Discrepancies.md and Schedule.xlsx for a large generated result, against the
// complete analysis of the example plan set, side by side.
// Usage: bench-writers TESSARY EXAMPLE.pdf
#include <fmt/format.h>

#include <cstdio>

#include "deliverables/discrepancies.hpp"
#include "deliverables/schedule/schedule_workbook.hpp"
#include "large_result.hpp"
#include "measure.hpp"

using namespace tessary;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TESSARY EXAMPLE.pdf\n", argv[0]);
        return 2;
    }
    try {
        // The result is made in the measuring process itself, before the clock starts.
        TakeoffResult result;
        auto writers = bench::measureInChild(
            [&] {
                std::string report = writeDiscrepancies(result);
                auto workbook = writeScheduleWorkbook(result);
                if (report.empty() || workbook.empty()) throw std::runtime_error("empty output");
            },
            [&] { result = bench::largeResult(5000, 500); });
        auto analyze = bench::measureCommand({argv[1], "analyze", "--json", argv[2]});
        fmt::print("{}\n",
                   bench::describe("write both files (5,000 items, 500 conflicts)", writers));
        fmt::print("{}\n", bench::describe("tessary analyze of the example set", analyze));
        fmt::print("ratio writers / analyze: {:.2f} (goal < 1)\n",
                   writers.seconds / analyze.seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
