/*
 * Cuts text into words at white space and trims the punctuation around a word.
 */
#include "detect/tag_words.hpp"

#include <string_view>

#include "common/text.hpp"

namespace tessary {

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (isSpace(c)) {
            // The moved-from string has no specified content, so the clear below is needed before
            // it is reused.
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The end is trimmed first: "(W12)," becomes "W12", and a word of punctuation alone becomes empty.
std::string stripPunctuation(const std::string& word) {
    std::size_t b = 0, e = word.size();
    while (e > 0 && std::string_view("(),.;:").find(word[e - 1]) != std::string_view::npos)
        --e;
    while (b < e && word[b] == '(')
        ++b;
    return word.substr(b, e - b);
}

} // namespace tessary
