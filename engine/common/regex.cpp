// Wraps PCRE2 compiled patterns and their matches. `searchAll` repeats `search`, and both
// `replaceAll` forms build on `searchAll`, while `test` runs the matcher without building a
// result. Match data is shared by all patterns on a thread, so `search` copies the offsets out
// before returning. A `Match` views its subject without owning it, so the text must outlive the
// match. The code unit width has to be defined before pcre2.h is included.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "common/regex.hpp"

#include <pcre2.h>

#include <stdexcept>

namespace tessary {

namespace {

pcre2_code* asCode(void* p) { return static_cast<pcre2_code*>(p); }

// Match data is reused per thread: patterns run millions of times on a large plan set.
constexpr uint32_t kSharedPairs = 64;

// One block per thread, created on first use and freed when the thread ends.
struct SharedMatchData {
    pcre2_match_data* data = pcre2_match_data_create(kSharedPairs, nullptr);
    ~SharedMatchData() { pcre2_match_data_free(data); }
};

// Borrows the thread's block, or owns a new one when the pattern needs more than 64 pairs or the
// shared block could not be created. `groups` includes the whole match, so up to 63 captures fit
// the shared block.
struct MatchData {
    pcre2_match_data* data;
    bool owned;
    explicit MatchData(const pcre2_code* code, std::size_t groups) {
        thread_local SharedMatchData shared;
        owned = groups > kSharedPairs || !shared.data;
        data = owned ? pcre2_match_data_create_from_pattern(code, nullptr) : shared.data;
        if (!data) throw std::bad_alloc();
    }
    ~MatchData() {
        if (owned) pcre2_match_data_free(data);
    }
    // A copy could free an owned block twice.
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
};

} // namespace

Match::Match(std::string_view subject, std::vector<std::size_t> offsets)
    : subject_(subject), offsets_(std::move(offsets)) {}

bool Match::has(std::size_t i) const {
    // An index past the last group is answered like a group that took no part; the bounds test
    // must come first to keep the offset lookup in range.
    return i < groupCount() && offsets_[2 * i] != PCRE2_UNSET;
}

std::string_view Match::group(std::size_t i) const {
    if (!has(i)) return {};
    return subject_.substr(offsets_[2 * i], offsets_[2 * i + 1] - offsets_[2 * i]);
}

Regex::Regex(std::string_view pattern, std::string_view flags) {
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_BSUX;
    for (char f : flags) {
        if (f == 'i') options |= PCRE2_CASELESS;
        else if (f == 'm') options |= PCRE2_MULTILINE;
        else if (f == 's') options |= PCRE2_DOTALL;
        else if (f != 'g') throw std::invalid_argument("unknown regex flag");
    }
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     options, &error, &offset, nullptr);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw std::invalid_argument("bad pattern at " + std::to_string(offset) + ": " +
                                    reinterpret_cast<const char*>(message) + " in " +
                                    std::string(pattern));
    }
    // The result can be ignored: without JIT code, pcre2_match uses its interpreter.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    uint32_t count = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
    // One more than the captures, for the whole match as group 0.
    groups_ = count + 1;
    code_ = code;
}

Regex::Regex(Regex&& other) noexcept : code_(other.code_), groups_(other.groups_) {
    // The moved-from object's destructor then frees null, which PCRE2 ignores, and the code keeps
    // a single owner.
    other.code_ = nullptr;
}

Regex& Regex::operator=(Regex&& other) noexcept {
    if (this != &other) {
        pcre2_code_free(asCode(code_));
        code_ = other.code_;
        groups_ = other.groups_;
        other.code_ = nullptr;
    }
    return *this;
}

Regex::~Regex() { pcre2_code_free(asCode(code_)); }

std::optional<Match> Regex::search(std::string_view subject, std::size_t from) const {
    // A start equal to the size is allowed, so an empty match at the very end can still be found.
    if (from > subject.size()) return std::nullopt;
    MatchData md(asCode(code_), groups_);
    int rc = pcre2_match(asCode(code_), reinterpret_cast<PCRE2_SPTR>(subject.data()),
                         subject.size(), from, 0, md.data, nullptr);
    // Negative codes cover matching errors as well as no match; the caller gets the same empty
    // answer for both.
    if (rc < 0) return std::nullopt;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.data);
    // Two offsets per group: a pattern with 2 captures copies 6 values, with unused groups left as
    // PCRE2_UNSET.
    std::vector<std::size_t> offsets(ov, ov + 2 * groups_);
    return Match(subject, std::move(offsets));
}

bool Regex::test(std::string_view subject) const {
    MatchData md(asCode(code_), groups_);
    return pcre2_match(asCode(code_), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                       0, 0, md.data, nullptr) >= 0;
}

std::vector<Match> Regex::searchAll(std::string_view subject) const {
    std::vector<Match> out;
    std::size_t from = 0;
    // `a*` on "baa" matches empty at 0, "aa" at 1 to 3, then empty at 3; the next start, 4, is
    // past the size and ends the loop.
    while (from <= subject.size()) {
        auto m = search(subject, from);
        if (!m) break;
        std::size_t next = m->end();
        if (next == m->start()) {
            // Empty match: step over one UTF-8 character, as a global regex advances lastIndex.
            next = m->start() + 1;
            while (next < subject.size() && (static_cast<unsigned char>(subject[next]) & 0xC0) == 0x80)
                ++next;
        }
        out.push_back(std::move(*m));
        from = next;
    }
    return out;
}

std::string Regex::replaceAll(std::string_view subject,
                              const std::function<std::string(const Match&)>& with) const {
    std::string out;
    std::size_t last = 0;
    // `last` marks the end of the previous match, so the text between matches is copied unchanged:
    // replacing digits in "a1b2" with "#" gives "a#b#".
    for (const Match& m : searchAll(subject)) {
        out.append(subject.substr(last, m.start() - last));
        out += with(m);
        last = m.end();
    }
    out.append(subject.substr(last));
    return out;
}

// The replacement is inserted as it stands, so "$1" in it is plain text and not a group reference.
std::string Regex::replaceAll(std::string_view subject, std::string_view literal) const {
    return replaceAll(subject, [&](const Match&) { return std::string(literal); });
}

} // namespace tessary
