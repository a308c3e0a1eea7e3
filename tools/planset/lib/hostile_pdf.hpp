// PDFs crafted the way a damaged or hostile file is: page trees that claim pages they do not
// hold, one text object of a huge number of glyphs, one page of millions of operators, a great
// many empty pages. Small files (content is compressed) that cost a careless reader much.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace planset {

// One real page under a root whose /Count is `count` as written (any number text).
std::string pageTreeClaimingPdf(std::string_view count);

// One real page and a second kid that is the page tree's root again (a cycle).
std::string cyclicPageTreePdf();

// One page whose only text object shows `glyphs` characters in one string.
std::string longTextObjectPdf(std::size_t glyphs);

// One page whose content is `unit` repeated `times` times, Flate-compressed as it is written.
std::string repeatedContentPdf(std::string_view unit, std::size_t times);

// `pages` pages with no content at all.
std::string emptyPagesPdf(int pages);

} // namespace planset
