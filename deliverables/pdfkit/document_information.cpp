/*
 * Gives callers an information dictionary that is attached to the trailer, so entries set through
 * the returned handle land in the document.
 */
#include "deliverables/pdfkit/document_information.hpp"

#include <fmt/format.h>

#include <ctime>

namespace tessary::pdfkit {

QPDFObjectHandle documentInformation(QPDF& pdf) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    // A dictionary held directly in the trailer is copied into an indirect object, which the PDF
    // format requires for /Info; its entries survive.
    if (info.isDictionary() && info.isIndirect()) return info;
    QPDFObjectHandle fresh = pdf.makeIndirectObject(
        info.isDictionary() ? info.shallowCopy() : QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", fresh);
    return fresh;
}

void setInformationText(QPDFObjectHandle info, const char* key, const std::string& utf8) {
    info.replaceKey(key, QPDFObjectHandle::newUnicodeString(utf8));
}

void setInformationDate(QPDFObjectHandle info, const char* key,
                        std::chrono::system_clock::time_point when) {
    // Flooring drops the fraction towards the earlier second, also for times before 1970.
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(when));
    std::tm utc{};
    gmtime_r(&t, &utc);
    info.replaceKey(key, QPDFObjectHandle::newString(fmt::format(
                             "D:{:04}{:02}{:02}{:02}{:02}{:02}Z", utc.tm_year + 1900,
                             utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec)));
}

} // namespace tessary::pdfkit
