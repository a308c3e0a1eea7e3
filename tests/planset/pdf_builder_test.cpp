// The fixture builder checked the way other tools read its files.
#include "jpeg.hpp"
#include "pdf_builder.hpp"

#include "pdf/document.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

using planset::Font;

// status is the raw value pclose returns, or -1 when the pipe could not be opened. It is a wait
// status and not an exit code, so compare it only with 0.
struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs the command through the shell, so callers must quote paths themselves. Error output is
// joined to standard output, which lets a test search a tool's warnings and print them when it
// fails.
CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    // Reads until fread returns 0, so the tool has written all it has before pclose. Closing
    // sooner could kill a tool that is still writing and spoil its status.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        result.output.append(buffer.data(), n);
    }
    result.status = pclose(pipe);
    return result;
}

// The shell's own "command -v" exits with 0 only when it finds the name, which lets a test skip
// itself on a machine without the tool.
bool haveTool(const std::string& name) {
    return runCommand("command -v " + name).status == 0;
}

// A 40 × 30 grey ramp as JPEG.
std::string sampleJpeg() {
    std::string samples(40 * 30, '\0');
    // Each row climbs by 6 a column, from 0 to 39 * 6 = 234, which still fits one byte.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<char>(i % 40 * 6);
    return planset::greyJpeg(samples, 40, 30, 80);
}

// One page of each feature the builder writes, so the tools see every kind of object.
planset::PdfBuilder sampleDocument(bool compress) {
    planset::PdfBuilder pdf;
    pdf.setCompress(compress);
    pdf.setTitle("Riverbend — Phase 2");
    auto& sheet = pdf.addPage();
    sheet.text(100, 1400, 24, "GRADING PLAN (EAST)");
    sheet.text(100, 1300, 10, "back\\slash café");
    sheet.text(600, 800, 12, "CB-12", 90, Font::HelveticaBold);
    sheet.text(800, 800, 12, "24\" RCP @ 0.50%", 30, Font::TimesRoman);
    sheet.text(100, 100, 8, "HIDDEN LAYER", 0, Font::Courier, true);
    // The matrix carries both size and angle: (0, 14) is the baseline direction, so the text is 14
    // high, turned 90 degrees and placed at 1200, 300.
    sheet.textMatrix({0, 14, -14, 0, 1200, 300}, "MATRIX TEXT");
    sheet.strokeColor({0.2, 0.2, 0.2});
    sheet.lineWidth(0.5);
    sheet.dash({6, 3});
    sheet.polyline({{50, 50}, {400, 300}, {900, 120}}, true);
    sheet.circle({1500, 700}, 40, true);
    sheet.rect(36, 36, 2376, 1512);
    sheet.image(1600, 200, 300, 200, 30, 20);
    sheet.inlineImage(2000, 200, 40, 40);
    sheet.fillColor({1, 0, 0});
    sheet.imageMask(2100, 200, 50, 50);
    sheet.form("BT /F1 9 Tf 0 0 Td (FORM NOTE) Tj ET", {1, 0, 0, 1, 300, 900});
    sheet.jpegImage(1600, 500, 400, 300, 40, 30, sampleJpeg());
    auto& turned = pdf.addPage({1584, 2448, 90, 0, 0});
    turned.text(200, 200, 18, "ROTATED SHEET", 90);
    return pdf;
}

std::string writeTemp(const planset::PdfBuilder& pdf, const std::string& name) {
    const std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
    pdf.save(path);
    return path;
}

TEST(TextWidth, UsesTheStandardFontMetrics) {
    struct Case {
        Font font;
        std::string text;
        double size;
        double width;
    };
    // Widths are sums of glyph widths in thousandths of the font size. "C-101" adds up to 722 +
    // 333 + 3 * 556 = 2723, and at size 36 that is 2723 * 36 / 1000 = 98.028.
    const Case cases[] = {
        {Font::Helvetica, "Hello", 10, 22.78},
        {Font::Helvetica, "C-101", 36, 98.028}, // C 722, - 333, 1 556, 0 556, 1 556
        {Font::HelveticaBold, "W", 1000, 944},
        {Font::TimesRoman, "Times", 20, 50},   // T 611, i 278, m 778, e 444, s 389
        {Font::Courier, "any text", 12, 57.6}, // every Courier glyph is 600
        {Font::Helvetica, "é", 1000, 556},     // UTF-8 mapped to WinAnsi
        {Font::Helvetica, "\xE9", 1000, 556},  // a stray Latin-1 byte stands for itself
        {Font::Helvetica, "€—", 1000, 1556},   // WinAnsi's own places 128 and 151
        {Font::Helvetica, "中", 1000, 556},    // outside WinAnsi: measured as '?'
        {Font::Helvetica, "", 10, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(planset::textWidth(c.font, c.text, c.size), c.width, 1e-9) << c.text;
    }
}

TEST(PdfBuilder, ReaderSeesOneItemPerTextCallWithItsSizeAngleAndWidth) {
    struct Case {
        double x, y, size, angle;
        Font font;
        std::string text;
    };
    const Case cases[] = {
        {100, 1400, 10, 0, Font::Helvetica, "Hello"},
        {300, 900, 24, 90, Font::HelveticaBold, "C-101"},
        {600, 600, 7.5, 30, Font::TimesRoman, "24\" RCP @ 0.50%"},
        {900, 900, 12, -90, Font::Courier, "(12) 6\" BOLLARDS"},
        {1200, 300, 9, 45, Font::Helvetica, "café"},
    };
    planset::PdfBuilder pdf;
    auto& page = pdf.addPage();
    for (const auto& c : cases)
        page.text(c.x, c.y, c.size, c.text, c.angle, c.font);
    const auto bytes = std::make_shared<const std::vector<unsigned char>>(pdf.build());
    const auto items = tessary::pdf::Document::open(bytes)->page(0)->textContent();
    // This must stop the test on a mismatch, since the loop below uses one index for both lists
    // and would run past the table if the reader split a text into more items.
    ASSERT_EQ(items.size(), std::size(cases));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& c = cases[i];
        const auto& m = items[i].matrix;
        SCOPED_TRACE(c.text);
        EXPECT_EQ(items[i].str, c.text);
        // Size and angle are recovered from the matrix. Text of size 24 at 90 degrees has (0, 24,
        // -24, 0): the length of (-24, 0) is 24 and atan2(24, 0) is 90. As atan2 gives negative
        // angles too, the -90 row compares directly.
        EXPECT_NEAR(std::hypot(m[2], m[3]), c.size, 1e-3);
        EXPECT_NEAR(std::atan2(m[1], m[0]) * 180 / std::numbers::pi, c.angle, 1e-3);
        EXPECT_NEAR(m[4], c.x, 1e-3);
        EXPECT_NEAR(m[5], c.y, 1e-3);
        // The width runs along the baseline whatever the angle, so it can be compared with
        // textWidth without turning it. This ties the reader's font metrics to the builder's.
        EXPECT_NEAR(items[i].width, planset::textWidth(c.font, c.text, c.size), 1e-3);
    }
}

TEST(PdfBuilder, SameCallsGiveTheSameBytes) {
    for (bool compress : {true, false}) {
        const auto first = sampleDocument(compress).build();
        const auto second = sampleDocument(compress).build();
        EXPECT_EQ(first, second) << "compress " << compress;
    }
}

TEST(PdfBuilder, WritesMediaBoxAndRotationAsSetUp) {
    struct Case {
        planset::PageSetup setup;
        std::string expected;
    };
    // The setup holds width, height, rotation and the lower left corner, while the file wants two
    // corners: 100 by 50 at (10, 20.5) ends at (110, 70.5). The line break right after the first
    // box also proves that a page without rotation gets no /Rotate entry.
    const Case cases[] = {
        {{}, "/MediaBox [0 0 2448 1584]\n"},
        {{612, 792, 90, 0, 0}, "/MediaBox [0 0 612 792] /Rotate 90\n"},
        {{100, 50, -90, 10, 20.5}, "/MediaBox [10 20.5 110 70.5] /Rotate -90\n"},
        {{100, 100, 45, -50, -50}, "/MediaBox [-50 -50 50 50] /Rotate 45\n"},
    };
    for (const auto& c : cases) {
        planset::PdfBuilder pdf;
        pdf.addPage(c.setup);
        const auto bytes = pdf.build();
        // The raw bytes are searched, so this relies on the page dictionary being written as plain
        // text with exactly this spacing.
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.expected;
    }
}

TEST(PdfBuilder, PassesQpdfCheck) {
    if (!haveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
    for (bool compress : {true, false}) {
        const auto path = writeTemp(sampleDocument(compress), "planset_check.pdf");
        const auto result = runCommand("qpdf --check '" + path + "'");
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.output.find("No syntax or stream encoding errors"), std::string::npos)
            << result.output;
        // A file can pass on its status and message and still draw warnings, so the output is
        // searched for them as well.
        EXPECT_EQ(result.output.find("WARNING"), std::string::npos) << result.output;
    }
}

TEST(PdfBuilder, TextReadsBackWithPdftotext) {
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext not installed";
    const auto path = writeTemp(sampleDocument(true), "planset_text.pdf");
    // The final "-" sends the text to standard output, where runCommand collects it; the encoding
    // is named so that "café" comes back as the same UTF-8 bytes.
    const auto result = runCommand("pdftotext -enc UTF-8 '" + path + "' -");
    ASSERT_EQ(result.status, 0) << result.output;
    for (const char* expected : {"GRADING PLAN (EAST)", "back\\slash café", "CB-12", "MATRIX TEXT",
                                 "FORM NOTE", "ROTATED SHEET"}) {
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected;
    }
    // pdfinfo comes in the same tool set as pdftotext, so the check at the top covers both. The
    // dash in the title shows that text outside ASCII survives.
    const auto info = runCommand("pdfinfo -enc UTF-8 '" + path + "'");
    EXPECT_NE(info.output.find("Riverbend — Phase 2"), std::string::npos) << info.output;
}

TEST(PdfBuilder, JpegImageIsStoredAsItWasEncoded) {
    if (!haveTool("pdfimages")) GTEST_SKIP() << "pdfimages not installed";
    const auto path = writeTemp(sampleDocument(true), "planset_jpeg.pdf");
    const auto prefix = (std::filesystem::path(testing::TempDir()) / "planset_jpeg").string();
    // With -j, pdfimages copies JPEG data out unchanged as .jpg files and writes other images in
    // other formats. That is why one .jpg is expected although the sample page holds several
    // images.
    const auto result = runCommand("pdfimages -j '" + path + "' '" + prefix + "'");
    ASSERT_EQ(result.status, 0) << result.output;
    std::vector<std::string> jpegs;
    for (const auto& entry : std::filesystem::directory_iterator(testing::TempDir())) {
        const std::string name = entry.path().filename().string();
        // The dash in the prefix matters: the tool names its files planset_jpeg-000 and so on,
        // while the input planset_jpeg.pdf lies in the same folder.
        if (name.starts_with("planset_jpeg-") && entry.path().extension() == ".jpg") {
            std::ifstream file(entry.path(), std::ios::binary);
            jpegs.emplace_back(std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>());
        }
    }
    ASSERT_EQ(jpegs.size(), 1u);
    EXPECT_EQ(jpegs.front(), sampleJpeg());
}

TEST(PdfBuilder, SaveReportsAnUnwritablePath) {
    planset::PdfBuilder pdf;
    pdf.addPage();
    EXPECT_THROW(pdf.save("/nonexistent-dir/out.pdf"), std::runtime_error);
}

} // namespace
