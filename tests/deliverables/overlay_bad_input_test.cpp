// Protected, damaged and odd plan sets given to the overlay writer: a valid overlay or one plain
// sentence, never a crash (these run under the sanitizers in the test build).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "deliverables/brand_assets.hpp"
#include "deliverables/overlay/overlay_pdf.hpp"
#include "overlay_fixture.hpp"
#include "pdf_reading.hpp"

namespace tessary {
namespace {

namespace fs = std::filesystem;

using testing::boxAt;
using testing::itemAt;
using testing::planSetPdf;
using testing::resultWithSheets;

std::vector<unsigned char> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// A PDF whose objects are the given bodies (object i + 1 = bodies[i], the catalog first), with a
// correct cross-reference table.
std::vector<unsigned char> rawPdf(const std::vector<std::string>& bodies) {
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Taken before the object is appended, since the table has to give the position of its
        // first byte.
        offsets.push_back(pdf.size());
        pdf += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, bodies[i]);
    }
    const std::size_t xref = pdf.size();
    // Object 0 is the head of the free list, so the table has one entry more than there are
    // bodies. Entries are exactly 20 bytes long, which is why each has a space before its line
    // break.
    pdf += fmt::format("xref\n0 {}\n0000000000 65535 f \n", bodies.size() + 1);
    for (std::size_t offset : offsets)
        pdf += fmt::format("{:010} 00000 n \n", offset);
    pdf += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       bodies.size() + 1, xref);
    return bytesOf(pdf);
}

// Page content that leaves a scaled graphics state open.
constexpr const char* kOpenState = "q 3 0 0 3 0 0 cm 0 0 1 rg 10 10 100 100 re f";

// One page with the given dictionary entries (besides /Type and /Parent).
std::vector<unsigned char> onePage(const std::string& entries,
                                   const std::string& pagesEntries = "") {
    // The objects are numbered by position: catalog 1, page tree 2, page 3, content stream 4.
    // Callers refer to the content as "4 0 R", so a new body may only be added at the end.
    return rawPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                   "<< /Type /Pages /Kids [3 0 R] /Count 1 " + pagesEntries + " >>",
                   "<< /Type /Page /Parent 2 0 R " + entries + " >>",
                   fmt::format("<< /Length {} >>\nstream\n{}\nendstream", std::strlen(kOpenState),
                               kOpenState)});
}

// With an empty user password the file opens without asking although an owner password is set;
// with any other it is locked. The plain bytes must outlive the QPDF object, which reads from them
// without copying.
std::vector<unsigned char> encrypted(const std::vector<unsigned char>& plain, const char* user) {
    QPDF q;
    q.processMemoryFile("plain", reinterpret_cast<const char*>(plain.data()), plain.size());
    QPDFWriter w(q);
    w.setOutputMemory();
    w.setR6EncryptionParameters(user, "owner-secret", true, true, true, true, true, true,
                                qpdf_r3p_full, true);
    w.write();
    auto buffer = w.getBufferSharedPointer();
    return {buffer->getBuffer(), buffer->getBuffer() + buffer->getSize()};
}

// Runs each odd plan set through both writers, the one in memory and the one from file to file,
// then checks the result with qpdf and reads its text back.
TEST(OverlayBadInput, ProtectedDamagedAndOddPlanSetsStillGiveAValidOverlay) {
    const auto good = planSetPdf(1);
    std::string brokenXref(good.begin(), good.end());
    // Ten characters on from the start of "startxref" lies past the word and its line break, so
    // the replacement hits the first digits of the offset and leaves the rest of the file whole.
    brokenXref.replace(brokenXref.rfind("startxref") + 10, 3, "999");
    const std::string contents = "/Contents 4 0 R ";
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    // The process id keeps test programs running at the same time out of each other's files.
    const fs::path folder =
        fs::temp_directory_path() / ("tessary-overlay-file-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The boxes are missing, inverted, disjoint or empty. A rotation of -450 is still a multiple
    // of 90 and equals 270, /Resources 7 is a number where a dictionary belongs, and object 9 does
    // not exist.
    const std::vector<Case> cases = {
        {"owner password only", encrypted(good, "")},
        {"broken cross-reference offset", bytesOf(brokenXref)},
        {"missing crop box, inherited media box", onePage(contents, "/MediaBox [0 0 2448 1584]")},
        {"inverted crop box",
         onePage(contents + "/MediaBox [0 0 2448 1584] /CropBox [2448 1584 100 100]")},
        {"crop box outside the media box",
         onePage(contents + "/MediaBox [0 0 612 792] /CropBox [1000 1000 2000 2000]")},
        {"zero-size page", onePage(contents + "/MediaBox [0 0 0 0]")},
        {"no boxes at all", onePage(contents)},
        {"odd rotation and resources",
         onePage(contents + "/MediaBox [0 0 612 792] /Rotate -450 /Resources 7")},
        {"missing content object", onePage("/Contents 9 0 R /MediaBox [0 0 612 792]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeoffResult result = resultWithSheets(1);
        result.items = {itemAt(1, "signs", boxAt(result, 0, 200, 200, 240, 210))};
        result.sheets[0].title = "Drain \u6392\u6c34 \U0001F600\x07Plan";
        // A fixed time passed to both writers, so the byte comparison does not depend on the
        // clock.
        const auto now = std::chrono::system_clock::time_point(std::chrono::hours(490000));
        std::vector<unsigned char> overlay;
        ASSERT_NO_THROW(overlay = writeOverlayPdf(c.bytes, result, loadBrandAssets(), {}, now));
        // Read from a file and written into one, the overlay is the same to the byte.
        const fs::path planSet = folder / "plan set.pdf", written = folder / "Overlay.pdf";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is opened below.
        std::ofstream(planSet, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        ASSERT_NO_THROW(writeOverlayPdfFile(pdf::PdfSource::openFile(planSet), result,
                                            loadBrandAssets(), written, {}, now));
        std::ifstream in(written, std::ios::binary);
        EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}), overlay);
        // Starts as a failure, so a check that never reports a status cannot pass.
        int status = -1;
        const std::string check = testing::runOnPdf("qpdf --check", overlay, &status);
        EXPECT_EQ(status, 0) << check;
        EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
        const auto pages = testing::readPdf(overlay);
        // One sheet gives two pages: first a page that lists the sheet title, then the sheet with
        // its band.
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_TRUE(testing::findText(pages[0], "Drain ?? ??Plan"));
        EXPECT_TRUE(testing::findText(pages[1], "Tessary overlay"));
        EXPECT_TRUE(testing::findText(pages[1], "S-1 · Drain ?? ??Plan"));
        // The band is drawn in the page's own units, whatever state the sheet's content left open.
        const auto* powered = testing::findText(pages[1], "Powered by Verdane");
        // Ends the test when the text is missing, as the lines below read through the pointer.
        ASSERT_TRUE(powered);
        const auto& g = pages[1].geometry;
        // The page content leaves a threefold scale in force, and text drawn under it would land
        // elsewhere, possibly off the page.
        EXPECT_TRUE(powered->x >= g.x0 && powered->x <= g.x1 && powered->y >= g.y0 &&
                    powered->y <= g.y1)
            << powered->x << ", " << powered->y;
    }
    fs::remove_all(folder);
}

// Whatever the cause, the caller gets a std::runtime_error whose text can be shown as it is. A
// locked file has its own sentence; plain text, no bytes and half a PDF share the other.
TEST(OverlayBadInput, UnreadablePlanSetsGiveOnePlainSentence) {
    const auto good = planSetPdf(1);
    const std::pair<std::vector<unsigned char>, std::string> cases[] = {
        {encrypted(good, "user-secret"),
         "The plan set is locked with a password, so it cannot be marked up."},
        {bytesOf("Quarterly report, not a drawing"),
         "The plan set could not be opened for marking up: it is not a readable PDF."},
        {{}, "The plan set could not be opened for marking up: it is not a readable PDF."},
        {std::vector<unsigned char>(good.begin(), good.begin() + long(good.size() / 2)),
         "The plan set could not be opened for marking up: it is not a readable PDF."},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            writeOverlayPdf(bytes, resultWithSheets(1), loadBrandAssets());
            // Reached only when the writer did not throw; the message tells which case it was.
            ADD_FAILURE() << message;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

} // namespace
} // namespace tessary
