/*
 * Rebuilds a WOFF container as a plain sfnt: header, table directory, then the tables padded to
 * four bytes. The WOFF directory is read and checked against the input size before output is
 * built, so the second loop can slice the input directly. Space for the new directory is set aside
 * first and its entries are filled in as tables are appended, when their offsets become known.
 * Table order, tags and checksums carry over unchanged. Input without the WOFF signature is
 * returned as a copy.
 */
#include "deliverables/pdfkit/woff_to_sfnt.hpp"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "deliverables/pdfkit/kit_error.hpp"

namespace tessary::pdfkit {
namespace {

constexpr std::size_t kWoffHeaderSize = 44;
constexpr std::size_t kWoffEntrySize = 20;
constexpr std::size_t kSfntEntrySize = 16;

// Big-endian read; the caller ensures that four bytes exist at this position. Going through
// uint8_t prevents sign extension where char is signed.
uint32_t read32(std::string_view s, std::size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}
uint16_t read16(std::string_view s, std::size_t at) {
    return uint16_t((uint8_t(s[at]) << 8) | uint8_t(s[at + 1]));
}
void write32(std::string& s, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + std::size_t(i)] = char((v >> (24 - 8 * i)) & 0xff);
}
void write16(std::string& s, std::size_t at, uint16_t v) {
    s[at] = char(v >> 8);
    s[at + 1] = char(v & 0xff);
}

[[noreturn]] void damaged() {
    throw KitError("A brand font could not be read: its WOFF data is damaged.");
}

struct TableEntry {
    uint32_t tag, offset, compLength, origLength, checksum;
};

} // namespace

std::string sfntFromWoff(std::string_view woff) {
    if (woff.size() < 4 || woff.substr(0, 4) != "wOFF") return std::string(woff);
    if (woff.size() < kWoffHeaderSize) damaged();
    const uint32_t flavor = read32(woff, 4);
    const uint16_t numTables = read16(woff, 12);
    // Ten tables, for example, need 44 + 10 * 20 = 244 bytes.
    if (numTables == 0 || kWoffHeaderSize + std::size_t(numTables) * kWoffEntrySize > woff.size())
        damaged();

    std::vector<TableEntry> tables(numTables);
    for (std::size_t i = 0; i < numTables; ++i) {
        const std::size_t at = kWoffHeaderSize + i * kWoffEntrySize;
        tables[i] = {read32(woff, at), read32(woff, at + 4), read32(woff, at + 8),
                     read32(woff, at + 12), read32(woff, at + 16)};
        const TableEntry& t = tables[i];
        // The sum is taken in 64 bits so that a large offset cannot wrap around and pass the
        // check.
        if (t.compLength > t.origLength || uint64_t(t.offset) + t.compLength > woff.size())
            damaged();
    }

    // The sfnt search fields derive from the largest power of two not above the table count: 10
    // tables give power 8 and log2 3, hence 128, 3 and 32.
    uint16_t power = 1, log2 = 0;
    while (uint32_t(power) * 2 <= numTables)
        power = uint16_t(power * 2), ++log2;
    std::string sfnt(12 + std::size_t(numTables) * kSfntEntrySize, '\0');
    write32(sfnt, 0, flavor);
    write16(sfnt, 4, numTables);
    write16(sfnt, 6, uint16_t(power * 16));
    write16(sfnt, 8, log2);
    write16(sfnt, 10, uint16_t(numTables * 16 - power * 16));

    for (std::size_t i = 0; i < numTables; ++i) {
        const TableEntry& t = tables[i];
        const std::size_t offset = sfnt.size();
        const std::string_view packed = woff.substr(t.offset, t.compLength);
        // In WOFF, equal lengths mark a table stored without compression.
        if (t.compLength == t.origLength) {
            sfnt.append(packed);
        } else {
            std::string table(t.origLength, '\0');
            // Goes in as the buffer's capacity and comes back as the bytes written, so a table
            // that unpacks too short is caught as well.
            uLongf length = t.origLength;
            if (uncompress(reinterpret_cast<Bytef*>(table.data()), &length,
                           reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK ||
                length != t.origLength)
                damaged();
            sfnt += table;
        }
        // The outer remainder avoids padding when already aligned; a size of 246 gets 2 bytes. The
        // directory records the length without padding.
        sfnt.append((4 - sfnt.size() % 4) % 4, '\0');
        const std::size_t entry = 12 + i * kSfntEntrySize;
        write32(sfnt, entry, t.tag);
        write32(sfnt, entry + 4, t.checksum);
        write32(sfnt, entry + 8, uint32_t(offset));
        write32(sfnt, entry + 12, t.origLength);
    }
    return sfnt;
}

} // namespace tessary::pdfkit
