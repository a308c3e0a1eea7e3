// The document information dictionary: found or made, and its text and date entries set.
#pragma once

#include <qpdf/QPDF.hh>

#include <chrono>
#include <string>

namespace tessary::pdfkit {

// The trailer's /Info dictionary; a new one when the document has none or a broken one.
QPDFObjectHandle documentInformation(QPDF& pdf);

void setInformationText(QPDFObjectHandle info, const char* key, const std::string& utf8);

// A PDF date in UTC ("D:20261214074405Z").
void setInformationDate(QPDFObjectHandle info, const char* key,
                        std::chrono::system_clock::time_point when);

} // namespace tessary::pdfkit
