// Reads every page of a PDF into Page models, in page order, on one or more threads.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "page/page_model.hpp"
#include "pdf/pdf_source.hpp"

namespace tessary {

// Called before page `page` (from 1) of `pages` is handed over, always in page order.
using PageProgress = std::function<void(int page, int pages)>;

// Called once the document is open, with the pages it holds (those that are read) and the page
// count its page tree claims (more when the file claims pages it does not hold).
using OpenedCallback = std::function<void(int pages, int claimedPages)>;

// Every page read with readPage. Each thread opens its own document over the same bytes;
// results and progress are in page order whatever the thread count. A document that cannot
// be opened, or the first damaged page (in page order), fails the whole read with its
// PdfError.
std::vector<PageModel> readPages(const pdf::PdfSource& bytes, int threads, const PageProgress& progress = {},
                                 const OpenedCallback& opened = {});

} // namespace tessary
