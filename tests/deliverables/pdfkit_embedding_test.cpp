/*
 * Checks the building blocks of PDF output: embedded font subsets, embedded images and the mapping
 * from view to page coordinates. The font test draws one sample in each of four brand fonts, saves
 * the document and examines the bytes in two ways, as text through readPdf and pdftotext and as
 * font objects through qpdf. GlyphTable parses the embedded font program itself, while FontMetrics
 * supplies the glyph ids from the original font. The remaining tests cover the errors for damaged
 * files and the arithmetic of rotation.
 */
#include <gtest/gtest.h>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "deliverables/brand_assets.hpp"
#include "deliverables/pdfkit/brand_fonts.hpp"
#include "deliverables/pdfkit/page_canvas.hpp"
#include "deliverables/pdfkit/pdf_document.hpp"
#include "deliverables/pdfkit/sheet_painter.hpp"
#include "deliverables/pdfkit/woff_to_sfnt.hpp"
#include "pdf_reading.hpp"

namespace tessary::pdfkit {
namespace {

// The page becomes an indirect object before it joins the page tree, and the `false` argument
// appends it at the end.
QPDFPageObjectHelper addLetterPage(QPDF& pdf) {
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, 612, 792)));
    QPDFPageObjectHelper helper(pdf.makeIndirectObject(page));
    QPDFPageDocumentHelper(pdf).addPage(helper, false);
    return helper;
}

// Whether a glyph of a TrueType font program has an outline, read from its 'loca' table.
class GlyphTable {
public:
    // The number of tables is at byte 4 and the directory starts at byte 12, with 16 bytes per
    // entry and the table's offset 8 bytes into the entry. The field at byte 50 of 'head' tells
    // whether 'loca' holds 32-bit or 16-bit offsets.
    explicit GlyphTable(std::string font) : font_(std::move(font)) {
        const std::size_t tables = u16(4);
        for (std::size_t i = 0; i < tables; ++i) {
            const std::size_t entry = 12 + 16 * i;
            const std::string tag = font_.substr(entry, 4);
            if (tag == "loca") loca_ = u32(entry + 8);
            if (tag == "head") longOffsets_ = u16(u32(entry + 8) + 50) == 1;
        }
    }
    // A glyph's data runs from its own 'loca' entry to the next one, so equal offsets mean an
    // empty glyph. Short entries hold half the real offset, which does not affect the comparison.
    bool hasOutline(unsigned glyph) const {
        if (longOffsets_) return u32(loca_ + 4 * (glyph + 1)) > u32(loca_ + 4 * glyph);
        return u16(loca_ + 2 * (glyph + 1)) > u16(loca_ + 2 * glyph);
    }

private:
    // Font data is big-endian. The casts keep bytes above 0x7F from being sign-extended, and at()
    // throws when an offset lies outside the font.
    uint32_t u16(std::size_t at) const {
        return (uint8_t(font_.at(at)) << 8) | uint8_t(font_.at(at + 1));
    }
    uint32_t u32(std::size_t at) const { return (u16(at) << 16) | u16(at + 2); }
    std::string font_;
    std::size_t loca_ = 0;
    bool longOffsets_ = false;
};

TEST(BrandFonts, EmbedSubsetsOfTheDrawnGlyphsThatReadBackAsText) {
    const BrandAssets& assets = loadBrandAssets();
    auto pdf = newPdfDocument();
    QPDFPageObjectHelper page = addLetterPage(*pdf);
    auto fonts = embedBrandFonts(*pdf, assets);
    PageCanvas canvas(page);
    EmbeddedFont* all[] = {&fonts->sans, &fonts->sansBold, &fonts->serif, &fonts->serifMedium};
    // No sample contains Z or q, because the checks below expect those two glyphs to be empty in
    // each subset.
    const char* samples[] = {"Hello sans", "Bold 123", "Serif \u2014 text", "Medium \u00e9"};
    for (int i = 0; i < 4; ++i)
        canvas.text({all[i], 12, palette::ink}, 50, 700 - 40.0 * i, samples[i]);
    canvas.image(fonts->mark, 50, 400, 64, 64);
    canvas.finish();
    // The subsets depend on which glyphs were drawn, so this comes after the last text call and
    // before saving.
    fonts->writeSubsets();
    const std::vector<unsigned char> bytes = savePdf(*pdf, "Test.pdf");

    const auto pages = testing::readPdf(bytes);
    for (const char* sample : samples)
        EXPECT_TRUE(testing::findText(pages.at(0), sample)) << sample;
    EXPECT_NE(testing::runOnPdf("pdftotext", bytes, nullptr, "-").find("Serif \u2014 text"),
              std::string::npos);

    QPDF read;
    read.processMemoryFile("test", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    QPDFObjectHandle fontDict = QPDFPageDocumentHelper(read)
                                    .getAllPages()
                                    .at(0)
                                    .getObjectHandle()
                                    .getKey("/Resources")
                                    .getKey("/Font");
    // The serif fonts are stored as WOFF and are unpacked first, so that sizes and glyph ids are
    // compared between plain TrueType programs.
    const std::string originals[] = {assets.sans, assets.sansBold, sfntFromWoff(assets.serif),
                                     sfntFromWoff(assets.serifMedium)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(samples[i]);
        QPDFObjectHandle type0 = fontDict.getKey("/TsF" + std::to_string(i + 1));
        ASSERT_TRUE(type0.isDictionary());
        EXPECT_EQ(type0.getKey("/Encoding").getName(), "/Identity-H");
        EXPECT_TRUE(type0.getKey("/ToUnicode").isStream());
        QPDFObjectHandle cid = type0.getKey("/DescendantFonts").getArrayItem(0);
        EXPECT_EQ(cid.getKey("/Subtype").getName(), "/CIDFontType2");
        EXPECT_TRUE(cid.getKey("/W").isArray());
        const auto data =
            cid.getKey("/FontDescriptor").getKey("/FontFile2").getStreamData(qpdf_dl_all);
        const std::string subset(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        EXPECT_LT(subset.size(), originals[i].size() / 2);

        // Glyph ids are kept; drawn glyphs have their outlines, the others are empty.
        const FontMetrics original(originals[i]);
        const GlyphTable embedded(subset);
        // Passes a single byte as the character, so each sample has to begin with an ASCII letter.
        EXPECT_TRUE(embedded.hasOutline(original.glyphOf(samples[i][0])));
        EXPECT_FALSE(embedded.hasOutline(original.glyphOf('Z')));
        EXPECT_FALSE(embedded.hasOutline(original.glyphOf('q')));
    }

    // The mark keeps its transparency as a soft mask.
    QPDFObjectHandle mark = QPDFPageDocumentHelper(read)
                                .getAllPages()
                                .at(0)
                                .getObjectHandle()
                                .getKey("/Resources")
                                .getKey("/XObject")
                                .getKey("/TsIm1");
    // This is the image's own width in pixels, independent of the 64 points at which it was drawn.
    EXPECT_EQ(mark.getDict().getKey("/Width").getIntValue(), 256);
    EXPECT_TRUE(mark.getDict().getKey("/SMask").isStream());
}

TEST(BrandFonts, DamagedFilesGiveOnePlainSentence) {
    auto pdf = newPdfDocument();
    const std::string woff = loadBrandAssets().serif;
    // The first 200 bytes keep the WOFF signature, so the data is taken for WOFF and fails while
    // being unpacked. The plain text is turned down as a font of the wrong kind.
    const std::pair<std::string, std::string> cases[] = {
        {woff.substr(0, 200), "A brand font could not be read: its WOFF data is damaged."},
        {"not a font at all", "A brand font could not be read: it is not a TrueType font."},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            EmbeddedFont font(*pdf, bytes);
            ADD_FAILURE() << message;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // The data starts with a correct PNG signature, so the failure has to come from what follows
    // it.
    EXPECT_THROW(embedPng(*pdf, "\x89PNG\r\n\x1a\n broken"), std::runtime_error);
}

TEST(SheetPainter, MapsViewPointsToPageSpaceForEachRotation) {
    auto pdf = newPdfDocument();
    PageCanvas canvas(addLetterPage(*pdf));
    const Box crop{10, 20, 100, 50};
    // View coordinates start at the displayed top left, with y running down. For the point (3, 4),
    // rotation 0 gives x = 10 + 3 and y = 20 + 50 − 4 = 66, and rotation 180 gives x = 10 + 100 −
    // 3 = 107 and y = 20 + 4. At 90 and 270 the two view axes trade places.
    const std::pair<int, Point> cases[] = {
        {0, {13, 66}}, {90, {14, 23}}, {180, {107, 24}}, {270, {106, 67}}};
    for (const auto& [rotation, expected] : cases) {
        SheetPainter painter(canvas, crop, rotation);
        const Point p = painter.toPage(3, 4);
        EXPECT_DOUBLE_EQ(p.x, expected.x) << rotation;
        EXPECT_DOUBLE_EQ(p.y, expected.y) << rotation;
        EXPECT_EQ(painter.viewWidth(), rotation % 180 == 0 ? 100 : 50);
    }
    // Angles are wrapped into 0 to 359 and taken to the nearest quarter turn: −90 becomes 270, 44
    // falls to 0 and 46 rises to 90.
    const std::pair<long long, int> angles[] = {{-90, 270}, {450, 90}, {360, 0},
                                                {44, 0},    {46, 90},  {-720, 0}};
    for (const auto& [angle, rotation] : angles)
        EXPECT_EQ(normalizedRotation(angle), rotation) << angle;
}

} // namespace
} // namespace tessary::pdfkit
