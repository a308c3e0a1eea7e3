// Discrepancies.md: every conflict between sheets, written for the engineer of record.
#pragma once

#include <chrono>
#include <string>

#include "result/takeoff.hpp"

namespace tessary {

// The whole report as Markdown, lines joined by single line feeds, ending in one line feed.
// The date line shows the result's finishedAt; `now` stands in only when finishedAt is not a
// stored time.
std::string
writeDiscrepancies(const TakeoffResult& result,
                   std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

} // namespace tessary
