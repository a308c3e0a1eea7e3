// One compiled regular expression with JavaScript-flavoured semantics (PCRE2, UTF-8, JIT).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// A successful match: offsets into the subject it was run on.
class Match {
public:
    Match(std::string_view subject, std::vector<std::size_t> offsets);
    // Text of group i (0 = whole match); empty when the group did not take part.
    std::string_view group(std::size_t i = 0) const;
    bool has(std::size_t i) const;
    std::size_t start(std::size_t i = 0) const { return offsets_[2 * i]; }
    std::size_t end(std::size_t i = 0) const { return offsets_[2 * i + 1]; }
    std::size_t groupCount() const { return offsets_.size() / 2; }

private:
    std::string_view subject_;
    std::vector<std::size_t> offsets_;
};

class Regex {
public:
    // flags: any of "i" (case-insensitive), "m" (multi-line), "s" (dot matches newline).
    explicit Regex(std::string_view pattern, std::string_view flags = "");
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;
    ~Regex();

    bool test(std::string_view subject) const;
    // First match at or after `from`.
    std::optional<Match> search(std::string_view subject, std::size_t from = 0) const;
    // Every match, left to right, as a global JavaScript regex iterates them.
    std::vector<Match> searchAll(std::string_view subject) const;
    // Replace every match with what `with` returns for it.
    std::string replaceAll(std::string_view subject,
                           const std::function<std::string(const Match&)>& with) const;
    std::string replaceAll(std::string_view subject, std::string_view literal) const;

private:
    void* code_ = nullptr;
    std::size_t groups_ = 0;
};

} // namespace tessary
