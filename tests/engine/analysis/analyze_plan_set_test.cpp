// The whole run's times: read at the start and after the last assembly step, through the clock
// seam, so no test waits on the real clock.
#include <gtest/gtest.h>

#include "analysis/analyze_plan_set.hpp"
#include "common/numbers.hpp"
#include "pdf_builder.hpp"

namespace tessary {
namespace {

TEST(AnalyzePlanSet, TimesSpanTheWholeRunThroughTheClockSeam) {
    planset::PdfBuilder b;
    auto& p = b.addPage();
    p.text(2250, 160, 30, "GRADING PLAN");
    p.text(2250, 100, 40, "C-1");
    auto bytes = std::make_shared<std::vector<unsigned char>>(b.build());

    // Every clock read and every progress phase, in the order they happen.
    std::vector<std::string> events;
    std::int64_t now = 1765000000000;
    auto clock = [&] {
        events.push_back("clock");
        now += 2500;
        return now;
    };
    auto progress = [&](const ProgressRecord& r) {
        if (events.empty() || events.back() != r.phase) events.push_back(r.phase);
    };
    Analysis run = analyzePlanSet(bytes, {"", "set.pdf", 1}, progress, 1, clock);

    EXPECT_EQ(events, (std::vector<std::string>{"clock", "open", "read", "index", "items",
                                                "conflicts", "clock", "done"}));
    EXPECT_EQ(run.result.elapsedMs, 2500);
    EXPECT_EQ(parseIsoUtcMs(run.result.finishedAt) - parseIsoUtcMs(run.result.startedAt),
              run.result.elapsedMs);
}

} // namespace
} // namespace tessary
