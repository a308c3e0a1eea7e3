#include "deliverables/pdfkit/pdf_document.hpp"

#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>
#include <zlib.h>

#include <sys/mman.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "deliverables/pdfkit/kit_error.hpp"

namespace tessary::pdfkit {
namespace {

std::unique_ptr<QPDF> quietDocument() {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->setAttemptRecovery(true);
    return pdf;
}

// Collects the written PDF in one vector reserved up front: the library's own memory output
// grows by copying, which costs more than the whole rewrite of a large plan set.
class VectorPipeline : public Pipeline {
public:
    explicit VectorPipeline(std::vector<unsigned char>& out)
        : Pipeline("output", nullptr), out_(out) {}
    void write(unsigned char const* data, size_t len) override {
        out_.insert(out_.end(), data, data + len);
    }
    void finish() override {}

private:
    std::vector<unsigned char>& out_;
};

// Reserves the output and asks for large pages over it where the system offers them: writing a
// large document into fresh memory otherwise spends much of its time on page faults.
void reserveOutput(std::vector<unsigned char>& out, std::size_t size) {
    out.reserve(size);
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(out.data());
    const std::uintptr_t begin = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + out.capacity()) & ~(kLargePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// The open file as a stream of its own (the library reads it with its own position).
FILE* ownStreamOf(const pdf::PdfSource& source) {
    const int fd = dup(source.descriptor());
    FILE* file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (file) return file;
    if (fd >= 0) close(fd);
    throw KitError("The plan set could not be opened for marking up: it could not be read.");
}

// Writes what the library hands over into a file, one buffered write at a time.
class FilePipeline : public Pipeline {
public:
    explicit FilePipeline(FILE* file) : Pipeline("output", nullptr), file_(file) {}
    void write(unsigned char const* data, size_t len) override {
        if (std::fwrite(data, 1, len, file_) != len) throw std::runtime_error("write failed");
    }
    void finish() override {
        if (std::fflush(file_) != 0) throw std::runtime_error("write failed");
    }

private:
    FILE* file_;
};

void writeDocument(QPDF& pdf, Pipeline& pipeline) {
    // The streams compressed here are the drawings and fonts added to a document, highly
    // repetitive text that the fastest level packs nearly as well as the default.
    Pl_Flate::setCompressionLevel(Z_BEST_SPEED);
    QPDFWriter writer(pdf);
    writer.setOutputPipeline(&pipeline);
    writer.setPreserveEncryption(false);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.setCompressStreams(true);
    writer.write();
}

} // namespace

std::unique_ptr<QPDF> openPdfTolerantly(const pdf::PdfSource& source) {
    auto pdf = quietDocument();
    try {
        if (source.isFile()) {
            pdf->processFile("plan set", ownStreamOf(source), true);
        } else {
            const std::span<const unsigned char> bytes = source.memory();
            pdf->processMemoryFile("plan set", reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size());
        }
    } catch (const KitError&) {
        throw;
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            throw KitError("The plan set is locked with a password, so it cannot be marked up.");
        throw KitError(
            "The plan set could not be opened for marking up: it is not a readable PDF.");
    } catch (const std::exception&) {
        throw KitError(
            "The plan set could not be opened for marking up: it is not a readable PDF.");
    }
    return pdf;
}

std::unique_ptr<QPDF> newPdfDocument() {
    auto pdf = quietDocument();
    pdf->emptyPDF();
    return pdf;
}

std::vector<unsigned char> savePdf(QPDF& pdf, const char* what, std::size_t sizeHint) {
    try {
        std::vector<unsigned char> out;
        reserveOutput(out, sizeHint);
        VectorPipeline pipeline(out);
        writeDocument(pdf, pipeline);
        return out;
    } catch (const std::exception&) {
        throw KitError(std::string(what) +
                       " could not be written: the PDF library failed to save it.");
    }
}

void savePdfToFile(QPDF& pdf, const char* what, const std::filesystem::path& target) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(target.c_str(), "wb"), std::fclose);
    try {
        if (!file) throw std::runtime_error("cannot create the file");
        std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 20);
        FilePipeline pipeline(file.get());
        writeDocument(pdf, pipeline);
    } catch (const std::exception&) {
        throw KitError(std::string(what) +
                       " could not be written: the PDF library failed to save it.");
    }
}

} // namespace tessary::pdfkit
