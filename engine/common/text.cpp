/*
 * Cleans, measures and recases UTF-8 text, building a new string wherever text is returned and
 * keeping no state between calls. White space is tested byte by byte with isSpace, which knows
 * ASCII only, so wider spaces count as white space only after normalizeSpaces has turned them into
 * ' '. normalizeSpaces, codePointLength and titleCase step through the text with decode, while
 * validUtf8 has a stricter scan of its own. Both case functions hand their letter rule to
 * mapLetters.
 */
#include "common/text.hpp"

namespace tessary {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

namespace {

// Decodes one UTF-8 code point at s[i]; returns its length (1 for malformed bytes).
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4.
    // A stray continuation byte falls through to 1.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (len == 1 || i + len > s.size()) {
        cp = b;
        return 1;
    }
    // The mask keeps the payload bits of the lead byte. For C3 89, len is 2 and the mask 0x1F,
    // which leaves 3; the loop then gives (3 << 6) | 9 = 0xC9.
    cp = b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            cp = b;
            return 1;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    return len;
}

bool isUnicodeSpace(char32_t cp) {
    return cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
           cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000 || cp == 0xFEFF ||
           cp == 0x85;
}

} // namespace

std::string normalizeSpaces(std::string_view s) {
    std::string out;
    // The result never outgrows the input, as a space of two or three bytes shrinks to one.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            out += s[i++];
            continue;
        }
        char32_t cp;
        std::size_t len = decode(s, i, cp);
        if (isUnicodeSpace(cp)) out += ' ';
        else out.append(s.substr(i, len));
        i += len;
    }
    return out;
}

std::string collapseWhitespace(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool inSpace = false;
    for (char c : s) {
        if (isSpace(c)) {
            if (!inSpace) out += ' ';
            inSpace = true;
        } else {
            out += c;
            inSpace = false;
        }
    }
    return out;
}

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::string squish(std::string_view s) { return trim(collapseWhitespace(s)); }

std::string removeWhitespace(std::string_view s) {
    std::string out;
    for (char c : s)
        if (!isSpace(c)) out += c;
    return out;
}

namespace {

// Letters are mapped in a copy of the text, byte for byte: ASCII and the Latin-1 letters
// behind the 0xC3 lead byte (U+00C0..U+00FF) keep their length when their case changes.
template <typename F> std::string mapLetters(std::string_view s, F f) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto b = static_cast<unsigned char>(out[i]);
        if (b < 0x80) {
            out[i] = static_cast<char>(f(static_cast<char32_t>(b)));
        } else if (b == 0xC3 && i + 1 < out.size() &&
                   (static_cast<unsigned char>(out[i + 1]) & 0xC0) == 0x80) {
            char32_t cp = 0xC0 + (static_cast<unsigned char>(out[i + 1]) & 0x3F);
            // f must keep cp within U+00C0..U+00FF, as only the trail byte is rewritten. For C3
            // A9, cp is 0xE9, its upper case 0xC9, and the new trail byte 0x89.
            out[i + 1] = static_cast<char>(0x80 | (f(cp) - 0xC0));
            ++i;
        }
    }
    return out;
}

} // namespace

std::string toUpper(std::string_view s) {
    return mapLetters(s, [](char32_t c) -> char32_t {
        if (c >= 'a' && c <= 'z') return c - 32;
        // 0xF7 is the division sign, not a letter. 0xFF stays as it is because its capital,
        // U+0178, does not fit behind the 0xC3 lead byte.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
        return c;
    });
}

std::string toLower(std::string_view s) {
    return mapLetters(s, [](char32_t c) -> char32_t {
        if (c >= 'A' && c <= 'Z') return c + 32;
        // 0xD7 is the multiplication sign. 0xDF, the sharp s, is already lower case and stays
        // outside the range.
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
        return c;
    });
}

std::size_t codePointLength(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        i += decode(s, i, cp);
        ++n;
    }
    return n;
}

std::string titleCase(std::string_view s) {
    std::string lower = toLower(s);
    std::string out;
    out.reserve(lower.size());
    bool wordStart = true;
    for (std::size_t i = 0; i < lower.size();) {
        char32_t cp;
        std::size_t len = decode(lower, i, cp);
        // The piece is a whole code point, so toUpper sees a 0xC3 lead byte together with its
        // trail byte.
        std::string_view piece = std::string_view(lower).substr(i, len);
        out += wordStart ? toUpper(piece) : std::string(piece);
        // Only ASCII white space opens a word: "POND-A 2B" becomes "Pond-a 2b".
        wordStart = len == 1 && isSpace(lower[i]);
        i += len;
    }
    return out;
}

std::string validUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // Stays 0 for bytes that cannot start a sequence, 0x80..0xC1 and 0xF5..0xFF; each of them
        // is replaced alone.
        std::size_t need = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b0 < 0x80) {
            out.push_back(s[i++]);
            continue;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            // A smaller second byte would spell a code point below U+0800, an overlong form.
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;  // no surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
        }
        // The maximal subpart of a bad sequence becomes one U+FFFD; the byte that broke it is
        // read again as the start of the next sequence.
        std::size_t j = i + 1;
        bool ok = need > 0;
        for (std::size_t k = 0; ok && k < need; ++k) {
            const unsigned char min = k == 0 ? lo : 0x80, max = k == 0 ? hi : 0xBF;
            if (j >= s.size() || static_cast<unsigned char>(s[j]) < min ||
                static_cast<unsigned char>(s[j]) > max) {
                ok = false;
                break;
            }
            ++j;
        }
        if (ok) out.append(s.substr(i, j - i));
        else out += "\xEF\xBF\xBD";
        // j is at least i + 1, so the loop always advances. For E2 82 41, the 41 stops the scan at
        // j = i + 2: one U+FFFD stands for E2 82, and 41 is read next as 'A'.
        i = j;
    }
    return out;
}

} // namespace tessary
