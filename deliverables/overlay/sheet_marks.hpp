// The steps that mark one sheet page of the overlay and build its index pages.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <chrono>

#include "deliverables/overlay/page_marks.hpp"
#include "deliverables/pdfkit/brand_fonts.hpp"
#include "deliverables/pdfkit/page_canvas.hpp"
#include "deliverables/pdfkit/page_geometry.hpp"
#include "result/takeoff.hpp"

namespace tessary::overlay {

// Sizes on a sheet page are given for a 34 × 22 inch sheet: u is the longer view side / 2448.
double sheetUnit(const pdfkit::PageGeometry& geometry);

void markItems(pdfkit::PageCanvas& canvas, pdfkit::BrandFontSet& fonts,
               const std::vector<ItemMark>& marks, int rotation, double u);
void markConflicts(pdfkit::PageCanvas& canvas, pdfkit::BrandFontSet& fonts,
                   const std::vector<ConflictMark>& marks, int rotation, double u);

struct BandFacts {
    const Sheet* sheet; // nullptr when the result has no sheet for the page
    int pageIndex;
    int pageCount;
    int indexPages;
    const std::string& planSetName;
};

// Makes the page 76u taller at the bottom of the displayed sheet and draws the legend band there.
void addSheetBand(QPDFPageObjectHelper page, const pdfkit::PageGeometry& geometry,
                  pdfkit::PageCanvas& canvas, pdfkit::BrandFontSet& fonts, const PageMarks& marks,
                  const BandFacts& facts);

// When the plan set labels its pages, labels the index pages "Index 1", "Index 2" … and moves
// the sheets' own labels past them; a plan set without page labels is given none. Called
// before the index pages are inserted.
void labelIndexPages(QPDF& pdf, int indexPages, int sheetPages);

// Inserts the index pages in front of the first page.
void insertIndexPages(QPDF& pdf, pdfkit::BrandFontSet& fonts, const TakeoffResult& result,
                      int indexPages, std::chrono::system_clock::time_point now);

// Title, subject, creator, producer and modification date; other entries stay as they were.
void setOverlayInformation(QPDF& pdf, const TakeoffResult& result,
                           std::chrono::system_clock::time_point now);

} // namespace tessary::overlay
