/*
 * Turns text into glyph codes while drawing, then writes the font those codes need. encode notes
 * each glyph in used_, and writeSubset derives the subset file, the widths, the ToUnicode map and
 * the name tag from that one map, so they agree with each other. The Type 0 dictionary exists from
 * construction, which lets pages refer to the font before its contents are known. Text encoded
 * after writeSubset would use glyphs that the written file may lack.
 */
#include "deliverables/pdfkit/embedded_font.hpp"

#include <fmt/format.h>
#include <hb-subset.h>
#include <hb.h>

#include <memory>

#include "deliverables/pdfkit/kit_error.hpp"
#include "deliverables/pdfkit/utf8.hpp"

namespace tessary::pdfkit {
namespace {

using Blob = std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)>;
using Face = std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)>;
using SubsetInput = std::unique_ptr<hb_subset_input_t, decltype(&hb_subset_input_destroy)>;

// Glyph ids stay as they are in the original font (unused ones become empty), so the codes in
// the content streams written before subsetting stay valid; layout tables are not needed in a PDF.
std::string subsetFont(const std::string& sfnt, const std::map<unsigned, char32_t>& glyphs) {
    // The blob borrows the bytes of sfnt without copying them, so the string must stay alive and
    // unchanged until the subset is made.
    Blob blob(hb_blob_create(sfnt.data(), static_cast<unsigned>(sfnt.size()),
                             HB_MEMORY_MODE_READONLY, nullptr, nullptr),
              hb_blob_destroy);
    Face face(hb_face_create(blob.get(), 0), hb_face_destroy);
    SubsetInput input(hb_subset_input_create_or_fail(), hb_subset_input_destroy);
    if (!input) throw KitError("A brand font could not be embedded: out of memory.");
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input.get());
    // Glyph 0 is the missing-glyph shape, which a TrueType font must have even when no text drew
    // it.
    hb_set_add(glyphSet, 0);
    for (const auto& [glyph, c] : glyphs)
        hb_set_add(glyphSet, glyph);
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "DSIG"})
        hb_set_add(dropped, hb_tag_from_string(tag, 4));
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
    Face subset(hb_subset_or_fail(face.get(), input.get()), hb_face_destroy);
    if (!subset)
        throw KitError("A brand font could not be embedded: its subset could not be made.");
    Blob out(hb_face_reference_blob(subset.get()), hb_blob_destroy);
    unsigned length = 0;
    const char* data = hb_blob_get_data(out.get(), &length);
    // The header of an sfnt file alone takes 12 bytes, so a shorter result cannot hold a font.
    if (length < 12)
        throw KitError("A brand font could not be embedded: its subset came out empty.");
    return std::string(data, length);
}

// Six capital letters that name this subset, the same for the same glyphs.
std::string subsetTag(const std::map<unsigned, char32_t>& glyphs) {
    uint32_t hash = 2166136261u;
    for (const auto& [glyph, c] : glyphs)
        hash = (hash ^ glyph) * 16777619u;
    std::string tag;
    // Each round takes one base-26 digit, lowest first. Six letters cover about 309 million
    // values, fewer than the 32-bit hash has, so different glyph sets can in rare cases share a
    // tag.
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag.push_back(char('A' + hash % 26));
    return tag;
}

std::string hex4(unsigned v) {
    return fmt::format("{:04X}", v);
}

// The form ToUnicode expects: one UTF-16 unit, or a surrogate pair above U+FFFF. For U+1F600 the
// remainder is 0xF600, its upper bits give 0x3D and its lower ten 0x200, so the result is
// "D83DDE00".
std::string utf16Hex(char32_t c) {
    if (c < 0x10000) return hex4(c);
    c -= 0x10000;
    return hex4(0xD800 + (c >> 10)) + hex4(0xDC00 + (c & 0x3FF));
}

// Maps each two-byte code back to its character, so that viewers can search and copy the text. The
// codespace range has to match the four hex digits that encode writes for each glyph.
std::string toUnicodeCMap(const std::map<unsigned, char32_t>& glyphs) {
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto it = glyphs.begin();
    while (it != glyphs.end()) {
        std::string block;
        int count = 0;
        // A bfchar block may hold at most 100 entries and states its count up front, so each block
        // is gathered before it is written. 250 glyphs give blocks of 100, 100 and 50.
        for (; it != glyphs.end() && count < 100; ++it, ++count)
            block += "<" + hex4(it->first) + "> <" + utf16Hex(it->second) + ">\n";
        cmap += fmt::format("{} beginbfchar\n{}endbfchar\n", count, block);
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

QPDFObjectHandle number(double v) {
    return QPDFObjectHandle::newReal(v, 2, true);
}

} // namespace

EmbeddedFont::EmbeddedFont(QPDF& pdf, std::string_view fontBytes)
    : FontMetrics(fontBytes), pdf_(pdf),
      type0_(pdf.makeIndirectObject(QPDFObjectHandle::newDictionary())) {
    // Codes are written as exactly four hex digits, so a larger glyph id would not fit.
    if (glyphCount() > 0xFFFF)
        throw KitError("A brand font could not be embedded: it has too many glyphs.");
}

std::string EmbeddedFont::encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "<";
    for (char32_t c : decodeUtf8(text)) {
        const unsigned glyph = glyphOf(c);
        // emplace keeps the first character seen for a glyph, so a glyph shared by two characters
        // copies as the earlier one. Missing characters all share glyph 0 and copy as the
        // replacement character.
        used_.emplace(glyph, glyph == 0 ? kReplacementCharacter : c);
        // Four bits at a time from the top, with leading zeros kept: glyph 36 is 0x24 and becomes
        // "0024".
        for (int shift = 12; shift >= 0; shift -= 4)
            out.push_back(kHex[(glyph >> shift) & 0xF]);
    }
    out.push_back('>');
    return out;
}

void EmbeddedFont::writeSubset() {
    // The same tagged name has to appear in the descriptor, the CID font and the Type 0 font.
    const std::string baseName = "/" + subsetTag(used_) + "+" + postScriptName();
    const Outline o = outline();

    QPDFObjectHandle fontFile = pdf_.newStream(subsetFont(sfnt(), used_));
    // /Length1 is the size of the font file before compression. The stream was just made from
    // plain bytes, so its raw size is that number.
    fontFile.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(
                                                  fontFile.getRawStreamData()->getSize())));

    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
    descriptor.replaceKey("/FontName", QPDFObjectHandle::newName(baseName));
    // 4 marks the font as symbolic and 64 as italic, the flag bits of the PDF format.
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(o.italic ? 4 + 64 : 4));
    descriptor.replaceKey("/FontBBox",
                          QPDFObjectHandle::newArray(
                              {number(o.xMin), number(o.yMin), number(o.xMax), number(o.yMax)}));
    descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newInteger(0));
    descriptor.replaceKey("/Ascent", number(o.ascent));
    descriptor.replaceKey("/Descent", number(o.descent));
    descriptor.replaceKey("/CapHeight", number(o.capHeight));
    descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
    descriptor.replaceKey("/FontFile2", fontFile);

    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    // Each glyph takes a pair of entries, its id and a one-element array: glyph 36 with an advance
    // of 667 adds "36 [667]". Glyphs without an entry would get the default width, but none of
    // them was drawn.
    for (const auto& [glyph, c] : used_) {
        widths.appendItem(QPDFObjectHandle::newInteger(glyph));
        widths.appendItem(QPDFObjectHandle::newArray({number(advanceOf(glyph))}));
    }

    QPDFObjectHandle systemInfo = QPDFObjectHandle::newDictionary();
    systemInfo.replaceKey("/Registry", QPDFObjectHandle::newString("Adobe"));
    systemInfo.replaceKey("/Ordering", QPDFObjectHandle::newString("Identity"));
    systemInfo.replaceKey("/Supplement", QPDFObjectHandle::newInteger(0));

    QPDFObjectHandle cidFont = QPDFObjectHandle::newDictionary();
    cidFont.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    cidFont.replaceKey("/Subtype", QPDFObjectHandle::newName("/CIDFontType2"));
    cidFont.replaceKey("/BaseFont", QPDFObjectHandle::newName(baseName));
    cidFont.replaceKey("/CIDSystemInfo", systemInfo);
    cidFont.replaceKey("/FontDescriptor", pdf_.makeIndirectObject(descriptor));
    cidFont.replaceKey("/W", widths);
    // Codes serve directly as glyph indexes in the font file, which holds only because subsetFont
    // retains the original ids.
    cidFont.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));

    // Filled in place rather than replaced, so the references that pages took through fontObject
    // now lead to the finished font.
    type0_.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    type0_.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
    type0_.replaceKey("/BaseFont", QPDFObjectHandle::newName(baseName));
    type0_.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
    type0_.replaceKey("/DescendantFonts",
                      QPDFObjectHandle::newArray({pdf_.makeIndirectObject(cidFont)}));
    type0_.replaceKey("/ToUnicode", pdf_.newStream(toUnicodeCMap(used_)));
}

} // namespace tessary::pdfkit
