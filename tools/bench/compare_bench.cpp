// Comparing two versions of a plan set against analysing one of them, side by side in one
// process. The newer version is the analysed result revised the way addenda revise a set: some
// counts moved, some items gone, some sheets reworded, a few renumbered.
// Usage: bench-compare PLAN.pdf
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "analysis/analyze_plan_set.hpp"
#include "common/file_bytes.hpp"
#include "compare/comparison.hpp"
#include "deliverables/changes/changes_markdown.hpp"
#include "deliverables/changes/changes_workbook.hpp"

using namespace tessary;

namespace {

// Wall time of one call, on the steady clock so that a change of system time cannot distort it.
// Whatever the callable assigns or destroys inside its body counts too.
template <typename F> double secondsOf(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Least wall time over the rounds. The start value is larger than a real run could take, so the
// first round replaces it; with zero rounds it would be returned as it is.
template <typename F> double bestOf(int rounds, F&& f) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i)
        best = std::min(best, secondsOf(f));
    return best;
}

// Takes its argument by value, so the caller's result stays unchanged and can serve as the older
// version.
TakeoffResult revised(TakeoffResult r) {
    // Quantities change before items are removed, so both steps count positions in the original
    // list. Item 49 is hit by both (49 = 7 · 7 and 49 % 11 = 5), so it ends up as a removed item.
    for (std::size_t i = 0; i < r.items.size(); i += 7)
        r.items[i].quantity += 1;
    std::vector<Item> kept;
    // Drops positions 5, 16, 27 and so on, and keeps the rest in order.
    for (std::size_t i = 0; i < r.items.size(); ++i)
        if (i % 11 != 5) kept.push_back(r.items[i]);
    r.items = std::move(kept);
    for (std::size_t s = 0; s < r.sheets.size(); s += 13)
        r.sheets[s].fingerprint = "revised";
    // Renumbers the last five sheets. The size check comes first because the subtraction is
    // unsigned: with 3 sheets, 3 - 5 would wrap to a huge start and the loop would change nothing,
    // while starting at 0 renumbers all three.
    for (std::size_t s = r.sheets.size() >= 5 ? r.sheets.size() - 5 : 0; s < r.sheets.size(); ++s)
        r.sheets[s].number += "R";
    if (!r.conflicts.empty()) r.conflicts.pop_back();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PLAN.pdf\n", argv[0]);
        return 2;
    }
    try {
        auto bytes = readFileBytes(argv[1]);
        const PlanSetInfo info{"", "plan.pdf", static_cast<std::int64_t>(bytes->size())};
        TakeoffResult before;
        // The analysis is timed once, on two threads, while the comparison below takes the best of
        // several rounds.
        const double analysis =
            secondsOf([&] { before = analyzePlanSet(bytes, info, {}, 2).result; });
        const TakeoffResult after = revised(before);

        Comparison comparison;
        // Each round overwrites the comparison, and the last one supplies the headline printed
        // below.
        const double comparing = bestOf(5, [&] { comparison = compareVersions(before, after); });
        // The comparison is made again inside this pass, so the figure covers comparing plus both
        // writers and must not be added to the one above.
        const double writing = bestOf(3, [&] {
            const Comparison c = compareVersions(before, after);
            const std::string text = writeChangesMarkdown(c);
            const auto workbook = writeChangesWorkbook(c);
        });
        fmt::print("{} sheets, {} items, {} conflicts; {}\n", before.sheets.size(),
                   before.items.size(), before.conflicts.size(), comparison.headline);
        fmt::print("{:<52} {:>8.3f} s\n", "analyzePlanSet (2 threads)", analysis);
        fmt::print("{:<52} {:>8.3f} s\n", "compareVersions (best of 5)", comparing);
        fmt::print("{:<52} {:>8.3f} s\n", "compare + Changes.md + Changes.xlsx (best of 3)",
                   writing);
        // The goal is printed for the reader and not enforced: the exit code stays 0 whatever the
        // ratio.
        fmt::print("ratio compareVersions / analysis:          {:.4f} (goal <= 0.1)\n",
                   comparing / analysis);
        fmt::print("ratio compare and both Changes files / analysis: {:.4f}\n", writing / analysis);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
