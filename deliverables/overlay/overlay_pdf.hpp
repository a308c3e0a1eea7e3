// Overlay.pdf: the user's own plan set with every counted item and conflict marked on its
// sheets, a legend band under each sheet and index pages in front.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "deliverables/brand_assets.hpp"
#include "pdf/pdf_source.hpp"
#include "result/takeoff.hpp"

namespace tessary {

// Called with the page number counted from 1 and the page count before each sheet is marked.
using OverlayPageCallback = std::function<void(int page, int pages)>;

// The marked-up plan set as PDF bytes. The plan-set bytes are read in place. The index date
// shows the result's finishedAt; `now` stands in only when finishedAt is not a stored time.
// Throws std::runtime_error with one plain sentence when the plan set cannot be opened or the
// overlay cannot be written.
std::vector<unsigned char>
writeOverlayPdf(const std::vector<unsigned char>& planSet, const TakeoffResult& result,
                const BrandAssets& assets, const OverlayPageCallback& onPage = {},
                std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The same bytes written straight into the file `target` from a plan set that may itself be
// an open file, so neither is ever held whole in memory.
void writeOverlayPdfFile(const pdf::PdfSource& planSet, const TakeoffResult& result,
                         const BrandAssets& assets, const std::filesystem::path& target,
                         const OverlayPageCallback& onPage = {},
                         std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

} // namespace tessary
