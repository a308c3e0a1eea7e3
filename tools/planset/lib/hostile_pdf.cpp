/*
 * Builds small one-file PDFs as lists of object bodies and hands each list to rawPdf. The bodies
 * refer to one another by fixed number, so their order matters: catalog 1, page tree 2, first page
 * 3, its content 4. Most builders vary only the page tree or the content stream around a shared
 * catalog and page.
 */
#include "hostile_pdf.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <stdexcept>
#include <vector>

#include "raw_pdf.hpp"

namespace planset {

namespace {

const char* const kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";
const char* const kPage =
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
    "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> "
    "/Contents 4 0 R >>";

std::string stream(std::string_view data, std::string_view extra = {}) {
    return fmt::format("<< /Length {}{} >>\nstream\n{}\nendstream", data.size(), extra, data);
}

// Deflates `unit` × `times` without holding the uncompressed content.
std::string deflateRepeated(std::string_view unit, std::size_t times) {
    // Zeroed allocator fields make zlib use its own allocation functions.
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("cannot start deflate");
    std::string chunk;
    // The chunk holds whole units and reaches at least 65536 bytes, so a 6-byte unit gives 10923
    // copies, 65538 bytes.
    while (chunk.size() < (1u << 16))
        chunk += unit;
    const std::size_t perChunk = chunk.size() / unit.size();
    std::string out;
    std::vector<unsigned char> buffer(1u << 16);
    auto pump = [&](const std::string& in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        // A completely filled buffer means deflate may hold more output, so it is called again
        // until some space is left over.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    };
    std::size_t left = times;
    for (; left >= perChunk; left -= perChunk)
        pump(chunk, Z_NO_FLUSH);
    std::string rest;
    for (; left > 0; --left)
        rest += unit;
    // Runs even when no units are left, because Z_FINISH is what writes the final block and
    // checksum.
    pump(rest, Z_FINISH);
    deflateEnd(&z);
    return out;
}

} // namespace

std::string pageTreeClaimingPdf(std::string_view count) {
    return rawPdf({kCatalog, fmt::format("<< /Type /Pages /Kids [3 0 R] /Count {} >>", count),
                   kPage, stream("BT /F1 12 Tf 72 700 Td (ONE REAL PAGE) Tj ET")});
}

std::string cyclicPageTreePdf() {
    return rawPdf({kCatalog, "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>", kPage,
                   stream("BT /F1 12 Tf 72 700 Td (ONE REAL PAGE) Tj ET")});
}

std::string longTextObjectPdf(std::size_t glyphs) {
    std::string text;
    text.reserve(glyphs);
    while (text.size() < glyphs)
        text += "AB CD ";
    // The loop adds six characters at a time and can overshoot: for 10 glyphs it stops at 12 and
    // this cuts back to 10.
    text.resize(glyphs);
    return rawPdf({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", kPage,
                   stream("BT /F1 1 Tf 20 700 Td (" + text + ") Tj ET")});
}

std::string repeatedContentPdf(std::string_view unit, std::size_t times) {
    return rawPdf({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", kPage,
                   stream(deflateRepeated(unit, times), " /Filter /FlateDecode")});
}

std::string emptyPagesPdf(int pages) {
    // The page tree's slot is held empty until the kids are known; page i becomes object i + 3.
    std::vector<std::string> bodies = {kCatalog, ""};
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        kids += fmt::format("{} 0 R ", i + 3);
        bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    }
    bodies[1] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages);
    return rawPdf(bodies);
}

} // namespace planset
