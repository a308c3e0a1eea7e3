// Opening, creating and saving PDF documents with qpdf, with plain errors instead of the
// library's own texts.
#pragma once

#include <qpdf/QPDF.hh>

#include <filesystem>
#include <memory>
#include <vector>

#include "pdf/pdf_source.hpp"

namespace tessary::pdfkit {

// Opens a plan set as tolerantly as the library allows: damaged cross-reference tables and
// invalid objects are recovered without warnings on the console, a password that only limits
// changes is ignored, and the document information is left as it is. The bytes must outlive
// the document. Throws KitError with one plain sentence when it cannot be opened
// (not a PDF, or locked with a password needed to read it). A file is read where it is needed,
// never held whole.
std::unique_ptr<QPDF> openPdfTolerantly(const pdf::PdfSource& source);

// A new document without pages.
std::unique_ptr<QPDF> newPdfDocument();

// The document saved unencrypted with object streams; `sizeHint` is the expected size in bytes.
// Throws KitError with one plain sentence naming `what` when it cannot be written.
std::vector<unsigned char> savePdf(QPDF& pdf, const char* what, std::size_t sizeHint = 1 << 20);
// The same written straight into the file `target` (created or emptied first).
void savePdfToFile(QPDF& pdf, const char* what, const std::filesystem::path& target);

} // namespace tessary::pdfkit
