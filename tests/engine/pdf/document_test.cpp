// The MuPDF adapter read through real PDFs built by the plan-set builder.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "hostile_pdf.hpp"
#include "pdf/document.hpp"
#include "pdf_builder.hpp"
#include "raw_pdf.hpp"

using namespace tessary;
using tessary::pdf::Op;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<const std::vector<unsigned char>> bytesOf(const planset::PdfBuilder& b) {
    return std::make_shared<std::vector<unsigned char>>(b.build());
}

// Copies every operation, since page.operators hands them to a callback one at a time and returns
// no list. The tests can then count and search them after the stream has ended.
std::vector<pdf::Operation> operatorsOf(pdf::Page& page) {
    std::vector<pdf::Operation> ops;
    page.operators([&](const pdf::Operation& op) { ops.push_back(op); });
    return ops;
}

int countOp(const std::vector<pdf::Operation>& ops, Op op) {
    int n = 0;
    // The comparison is made first and adds 1 or 0.
    for (const auto& o : ops) n += o.op == op;
    return n;
}

} // namespace

TEST(PdfDocument, TextItemsCarryMatrixWidthAndSize) {
    planset::PdfBuilder b;
    auto& p = b.addPage();
    p.text(100, 200, 12, "CB-12");
    p.text(300, 400, 10, "VERTICAL", 90);
    p.text(500, 600, 8, "HIDDEN", 0, planset::Font::Helvetica, true);
    auto doc = pdf::Document::open(bytesOf(b));
    auto items = doc->page(0)->textContent();
    ASSERT_EQ(items.size(), 3u);

    EXPECT_EQ(items[0].str, "CB-12");
    EXPECT_NEAR(items[0].matrix[4], 100, 1e-3);
    EXPECT_NEAR(items[0].matrix[5], 200, 1e-3);
    // The size is not a field of its own here but the length of the matrix's (c, d) column, which
    // stays 12 however the text is turned.
    EXPECT_NEAR(std::hypot(items[0].matrix[2], items[0].matrix[3]), 12, 1e-3);
    EXPECT_NEAR(items[0].width, planset::textWidth(planset::Font::Helvetica, "CB-12", 12), 1e-2);

    EXPECT_EQ(items[1].str, "VERTICAL");
    // At 90 degrees (a, b) is 10 * (cos 90, sin 90) = (0, 10). The width is measured along the
    // text's own direction, so turned text compares with the same textWidth as level text.
    EXPECT_NEAR(items[1].matrix[0], 0, 1e-3);
    EXPECT_NEAR(items[1].matrix[1], 10, 1e-3);
    EXPECT_NEAR(items[1].width, planset::textWidth(planset::Font::Helvetica, "VERTICAL", 10), 1e-2);

    EXPECT_EQ(items[2].str, "HIDDEN") << "invisible text is still text";
}

TEST(PdfDocument, GlyphsThatJumpStartANewItem) {
    planset::PdfBuilder b;
    auto& p = b.addPage();
    // One text object whose second word is moved well past the first word's end.
    p.raw("BT /F1 10 Tf 1 0 0 1 100 100 Tm (AB) Tj 40 0 Td (CD) Tj ET\n");
    auto doc = pdf::Document::open(bytesOf(b));
    auto items = doc->page(0)->textContent();
    std::vector<std::string> texts;
    for (const auto& i : items) texts.push_back(i.str);
    // Td counts from the start of the text line and not from the end of "AB", so "CD" starts at x
    // = 140. Both words come from one text object with one font, which leaves the jump as the only
    // reason to split them.
    EXPECT_EQ(texts, (std::vector<std::string>{"AB", "CD"}));
}

TEST(PdfDocument, GeometryKeepsViewBoxOriginAndStatedRotation) {
    // The rotation comes back as the file states it, -90 and 45 included; folding it into quarter
    // turns is left to toView. The view box is 1000 by 600 from the corner (20, 30), so its far
    // edges are at 1020 and 630.
    for (int rotate : {0, 90, -90, 180, 270, 45}) {
        planset::PdfBuilder b;
        b.addPage({1000, 600, rotate, 20, 30}).text(100, 100, 10, "X");
        auto doc = pdf::Document::open(bytesOf(b));
        auto g = doc->page(0)->geometry();
        EXPECT_EQ(g.rotate, rotate);
        EXPECT_NEAR(g.x0, 20, 1e-3);
        EXPECT_NEAR(g.y0, 30, 1e-3);
        EXPECT_NEAR(g.x1, 1020, 1e-3);
        EXPECT_NEAR(g.y1, 630, 1e-3);
        // Text stays in the page's own unrotated space whatever the rotation.
        auto items = doc->page(0)->textContent();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_NEAR(items[0].matrix[4], 100, 1e-3) << rotate;
        EXPECT_NEAR(items[0].matrix[5], 100, 1e-3) << rotate;
    }
}

TEST(PdfDocument, OperatorListHasPathsPaintsAndAllThreeImagePaints) {
    planset::PdfBuilder b;
    auto& p = b.addPage();
    p.lineWidth(2);
    p.dash({6, 3}, 1);
    p.strokeColor({1, 0, 0});
    p.polyline({{0, 0}, {10, 10}, {20, 0}});
    p.rect(5, 5, 50, 50, true, true);
    p.image(0, 0, 100, 50);
    p.inlineImage(0, 0, 10, 10);
    p.imageMask(0, 0, 20, 20);
    auto doc = pdf::Document::open(bytesOf(b));
    auto page = doc->page(0);
    auto ops = operatorsOf(*page);
    EXPECT_EQ(countOp(ops, Op::PaintImageXObject), 1);
    EXPECT_EQ(countOp(ops, Op::PaintInlineImage), 1);
    EXPECT_EQ(countOp(ops, Op::PaintImageMask), 1);
    EXPECT_GE(countOp(ops, Op::MoveTo), 1);
    // The three points of the polyline need one MoveTo and two LineTo. These are lower bounds, so
    // further path operators from other content do no harm, whereas the rectangle must arrive as
    // exactly one operator of its own.
    EXPECT_GE(countOp(ops, Op::LineTo), 2);
    EXPECT_EQ(countOp(ops, Op::Rectangle), 1);
    EXPECT_GE(countOp(ops, Op::Save), 3);
    // A Save without its Restore would let the state set for one part, such as an image's matrix,
    // reach everything drawn after it.
    EXPECT_EQ(countOp(ops, Op::Save), countOp(ops, Op::Restore));

    // Gives the arguments of the first such operator. If there is none the list is empty, and the
    // comparisons below fail with a readable message.
    auto find = [&](Op op) {
        for (const auto& o : ops)
            if (o.op == op) return o.args;
        return std::vector<double>{};
    };
    EXPECT_EQ(find(Op::SetLineWidth), (std::vector<double>{2}));
    // The phase comes first and the dash lengths follow, so dash({6, 3}, 1) arrives as 1, 6, 3. A
    // consumer has to take off the first number before it reads the pattern.
    EXPECT_EQ(find(Op::SetDash), (std::vector<double>{1, 6, 3}));
    EXPECT_EQ(find(Op::SetStrokeRGB), (std::vector<double>{1, 0, 0}));
}

TEST(PdfDocument, FormContentComesBetweenItsMatrixAndItsEnd) {
    planset::PdfBuilder b;
    auto& p = b.addPage();
    p.form("0 0 m 5 5 l S\n", {2, 0, 0, 2, 100, 100});
    auto doc = pdf::Document::open(bytesOf(b));
    auto page = doc->page(0);
    auto ops = operatorsOf(*page);
    std::vector<Op> seen;
    for (const auto& o : ops) {
        if (o.op == Op::BeginForm) {
            EXPECT_EQ(o.args, (std::vector<double>{2, 0, 0, 2, 100, 100}));
        }
        if (o.op == Op::LineTo) {
            // The point is still in the form's own units. With the matrix from BeginForm it would
            // be 5 * 2 + 100 = 110 on both axes; applying that matrix until EndForm is the
            // consumer's task.
            EXPECT_EQ(o.args, (std::vector<double>{5, 5}));
        }
        if (o.op == Op::BeginForm || o.op == Op::MoveTo || o.op == Op::LineTo || o.op == Op::EndForm)
            seen.push_back(o.op);
    }
    // Only these four kinds are collected, so Save, Restore or Stroke may come in between without
    // changing the result. What counts is that the path lies wholly inside the form.
    EXPECT_EQ(seen, (std::vector<Op>{Op::BeginForm, Op::MoveTo, Op::LineTo, Op::EndForm}));
}

TEST(PdfDocument, PageCountIsWhatTheTreeHoldsNotWhatItClaims) {
    struct Case {
        const char* name;
        std::string pdf;
        int held, claimed;
    };
    const Case cases[] = {
        {"count int max", planset::pageTreeClaimingPdf("2147483647"), 1, 2147483647},
        {"count twenty million", planset::pageTreeClaimingPdf("20000000"), 1, 20000000},
        {"honest count", planset::pageTreeClaimingPdf("1"), 1, 1},
        {"kid that is the root again", planset::cyclicPageTreePdf(), 1, 2},
    };
    for (const Case& c : cases) {
        auto doc = pdf::Document::open(
            std::make_shared<std::vector<unsigned char>>(c.pdf.begin(), c.pdf.end()));
        // Loops over pages must go by pageCount, because the claim can be any number the file
        // states, up to 2147483647 here for a single page. The claim is still reported unchanged,
        // so a caller can notice the difference. In the last case a kid leads back to the root,
        // and it must neither count as a page nor keep the walk from ending.
        EXPECT_EQ(doc->pageCount(), c.held) << c.name;
        EXPECT_EQ(doc->claimedPageCount(), c.claimed) << c.name;
        EXPECT_FALSE(doc->page(0)->textContent().empty()) << c.name;
    }
}

TEST(PdfDocument, AFileIsReadAsTheSameBytesInMemoryAreAndRefusedWithTheSameSentences) {
    planset::PdfBuilder b;
    // Each page has text, an image and a line, so the comparison of file and memory covers text
    // items as well as path and image operators.
    for (int i = 0; i < 3; ++i) {
        auto& p = b.addPage();
        p.text(100, 200, 12, "C-" + std::to_string(i + 1));
        p.image(300, 300, 400, 300, 200, 150);
        p.line({0, 0}, {500, 500});
    }
    const std::vector<unsigned char> good = b.build();
    // Half of the file loses its end, where a PDF keeps the trailer and the pointer to its
    // cross-reference table.
    const std::vector<unsigned char> cut(good.begin(), good.begin() + good.size() / 2);
    const std::vector<unsigned char> notPdf = {'h', 'e', 'l', 'l', 'o'};
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("tessary-pdf-source-" + std::to_string(getpid()));
    fs::create_directories(folder);
    auto fileOf = [&](const char* name, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file. The bytes are therefore on disk before the path is returned and
        // opened.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder / name;
    };
    // Gives the error's sentence, or an empty string when the document opens. Only PdfError is
    // caught, so an exception of another type fails the test.
    auto sentenceOf = [](const pdf::PdfSource& source) -> std::string {
        try {
            pdf::Document::open(source);
            return "";
        } catch (const pdf::PdfError& e) {
            return e.what();
        }
    };

    const auto fromFile = pdf::Document::open(pdf::PdfSource::openFile(fileOf("good.pdf", good)));
    const auto inMemory = pdf::Document::open(std::make_shared<std::vector<unsigned char>>(good));
    ASSERT_EQ(fromFile->pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto a = fromFile->page(i), m = inMemory->page(i);
        const auto itemsA = a->textContent(), itemsM = m->textContent();
        ASSERT_EQ(itemsA.size(), itemsM.size());
        for (std::size_t k = 0; k < itemsA.size(); ++k) EXPECT_EQ(itemsA[k].str, itemsM[k].str);
        EXPECT_EQ(operatorsOf(*a).size(), operatorsOf(*m).size());
    }

    const std::pair<std::vector<unsigned char>, const char*> refused[] = {
        {cut, "cut"},
        {notPdf, "not a PDF"},
        {{}, "empty"},
    };
    for (const auto& [bytes, name] : refused) {
        const std::string inMemorySentence =
            sentenceOf(std::make_shared<std::vector<unsigned char>>(bytes));
        // Without this check two sources that both opened would compare as equal empty strings and
        // pass.
        EXPECT_FALSE(inMemorySentence.empty()) << name;
        // The same file name serves every round, as opening the stream for writing first empties
        // the file. Equal sentences also mean that the message for a file cannot mention its path,
        // which the in-memory source does not have.
        EXPECT_EQ(sentenceOf(pdf::PdfSource::openFile(fileOf("refused.pdf", bytes))),
                  inMemorySentence)
            << name;
    }
    // A missing file and a folder are refused by openFile itself, before any document is opened
    // from the source.
    for (const fs::path& unreadable : {folder / "missing.pdf", folder}) {
        EXPECT_THROW(pdf::PdfSource::openFile(unreadable), pdf::PdfError) << unreadable;
    }
    fs::remove_all(folder);
}

TEST(PdfDocument, OperatorsStreamAndAConsumersErrorEndsTheStream) {
    const std::string pdf = planset::repeatedContentPdf("q 1 2 m 3 4 l S Q\n", 1000);
    auto doc =
        pdf::Document::open(std::make_shared<std::vector<unsigned char>>(pdf.begin(), pdf.end()));
    auto page = doc->page(0);
    EXPECT_EQ(countOp(operatorsOf(*page), Op::Stroke), 1000);
    int seen = 0;
    // The consumer's exception must come out of operators() with its own type, and not wrapped as
    // a PdfError.
    EXPECT_THROW(page->operators([&](const pdf::Operation&) {
        // The count goes up before the throw, so the tenth call is included and seen ends at
        // exactly 10. With 1000 repeats there is plenty left that a stream running on would still
        // deliver.
        if (++seen == 10) throw std::runtime_error("consumer stops");
    }),
                 std::runtime_error);
    EXPECT_EQ(seen, 10) << "nothing is handed on after the consumer's error";
}

// Text is read without building the page's paths or loading its images, except where a tiling
// pattern or a soft mask may draw text of its own when something is painted with it: every
// glyph MuPDF's full page run shows is still read.
TEST(PdfDocument, TextFromPatternsAndSoftMasksIsReadAsInAFullRun) {
    // The length counts the data alone; the line break before endstream is not part of it.
    auto withStream = [](const std::string& dict, const std::string& data) {
        return fmt::format("<< {} /Length {} >>\nstream\n{}\nendstream", dict, data.size(), data);
    };
    const std::string font = "<< /Font << /F1 5 0 R >> >>";
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> words;
    };
    // The filled area is 200 by 40, the size of one pattern cell, so HATCH is needed to cover it
    // once. The stroked line and the masked area contain no text operators at all in the page's
    // own content: their words can be found only by following the pattern or the mask. The first
    // case holds nothing but ordinary paths and an image around its text.
    const Case cases[] = {
        {"paths and an image around text",
         "0 0 m 100 100 l S q 50 0 0 50 0 0 cm /Im1 Do Q BT /F1 12 Tf 72 700 Td (PLAIN) Tj ET "
         "0 0 50 50 re f",
         {"PLAIN"}},
        {"area filled with a pattern",
         "/Pattern cs /P1 scn 0 0 200 40 re f BT /F1 12 Tf 72 700 Td (AFTER) Tj ET",
         {"HATCH", "AFTER"}},
        {"line stroked with a pattern", "/Pattern CS /P1 SCN 2 w 10 10 m 150 30 l S", {"HATCH"}},
        {"area painted under a soft mask", "/GS1 gs 0 0 50 50 re f", {"MASK"}},
    };
    for (const Case& c : cases) {
        // An object's number is its place in this list, counted from 1: 4 is the content, 5 the
        // font, 6 the pattern, 7 the mask's form and 8 the image. Adding or moving an entry shifts
        // the numbers, and every "n 0 R" reference must follow.
        const std::string pdf = planset::rawPdf({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 "
            "R >> /Pattern << /P1 6 0 R >> /ExtGState << /GS1 << /SMask << /S /Luminosity /G 7 0 "
            "R >> >> >> /XObject << /Im1 8 0 R >> >> /Contents 4 0 R >>",
            withStream("", c.content),
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
            withStream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 200 "
                       "40] /XStep 200 /YStep 40 /Resources " +
                           font,
                       "BT /F1 8 Tf 2 5 Td (HATCH) Tj ET"),
            withStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S "
                       "/Transparency /CS /DeviceGray >> /Resources " +
                           font,
                       "BT /F1 8 Tf 10 10 Td (MASK) Tj ET"),
            withStream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                       "/BitsPerComponent 8",
                       "\x80"),
        });
        auto doc = pdf::Document::open(
            std::make_shared<std::vector<unsigned char>>(pdf.begin(), pdf.end()));
        auto page = doc->page(0);
        std::string read;
        std::size_t glyphs = 0;
        for (const auto& item : page->textContent()) {
            read += item.str + " ";
            glyphs += item.str.size();
        }
        for (const std::string& word : c.words)
            EXPECT_NE(read.find(word), std::string::npos) << c.name << ": " << read;
        // Bytes can stand for glyphs because the words are plain ASCII, one character to a glyph;
        // the space added to read between items is left out of the count. Finding the words shows
        // that none is missing, and the equal totals show that nothing was read twice.
        EXPECT_EQ(glyphs, page->countGlyphs()) << c.name << ": " << read;
    }
}
