/*
 * Covers the last handling of text before a user or a JSON writer sees it: repair of broken UTF-8,
 * and the choice of sentence for a failure.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "common/failure_message.hpp"
#include "common/text.hpp"

using namespace tessary;

// A cut-off sequence whose bytes so far are valid gives one replacement, as with E2 82. In ED A0
// 80 the second byte can't follow the first, so each of the three bytes gets its own.
TEST(Text, InvalidUtf8BecomesOneReplacementPerBadSubpart) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"}, // valid stays
        {"a\xFF!", "a" + r + "!"},                                        // stray byte
        {"\xC0\xAF", r + r},                                              // overlong
        {"\xED\xA0\x80", r + r + r},                                      // surrogate D800
        {"\xF4\x90\x80\x80", r + r + r + r},                              // past U+10FFFF
        {"\xE2\x82x", r + "x"},                                           // cut short
        {"end\xF0\x9F\x98", "end" + r},                                   // cut at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(validUtf8(c.in), c.out) << c.in;
}

// A runtime_error's text is shown as written. A length_error is also a logic_error, so it must be
// recognized before the general case to get the memory message.
TEST(Text, FailuresReachTheUserAsOurOwnSentences) {
    auto message = [](auto error) { return failureMessage(std::make_exception_ptr(error)); };
    EXPECT_EQ(message(std::runtime_error("This PDF has no pages.")), "This PDF has no pages.");
    EXPECT_EQ(message(std::bad_alloc()), kOutOfMemoryMessage);
    EXPECT_EQ(message(std::length_error("vector::_M_default_append")), kOutOfMemoryMessage);
    EXPECT_EQ(message(std::logic_error("[json.exception.type_error.316] invalid UTF-8")),
              "Tessary stopped on an unexpected error; nothing further was written.");
}
