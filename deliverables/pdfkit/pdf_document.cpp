#include "deliverables/pdfkit/pdf_document.hpp"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>
#include <string>

namespace tessary::pdfkit {
namespace {

std::unique_ptr<QPDF> quietDocument() {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->setAttemptRecovery(true);
    return pdf;
}

} // namespace

std::unique_ptr<QPDF> openPdfTolerantly(std::span<const unsigned char> bytes) {
    auto pdf = quietDocument();
    try {
        pdf->processMemoryFile("plan set", reinterpret_cast<const char*>(bytes.data()),
                               bytes.size());
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            throw std::runtime_error(
                "The plan set is locked with a password, so it cannot be marked up.");
        throw std::runtime_error(
            "The plan set could not be opened for marking up: it is not a readable PDF.");
    } catch (const std::exception&) {
        throw std::runtime_error(
            "The plan set could not be opened for marking up: it is not a readable PDF.");
    }
    return pdf;
}

std::unique_ptr<QPDF> newPdfDocument() {
    auto pdf = quietDocument();
    pdf->emptyPDF();
    return pdf;
}

std::vector<unsigned char> savePdf(QPDF& pdf, const char* what) {
    try {
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setPreserveEncryption(false);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.setCompressStreams(true);
        writer.setDeterministicID(true);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        const unsigned char* data = buffer->getBuffer();
        return std::vector<unsigned char>(data, data + buffer->getSize());
    } catch (const std::exception&) {
        throw std::runtime_error(std::string(what) +
                                 " could not be written: the PDF library failed to save it.");
    }
}

} // namespace tessary::pdfkit
