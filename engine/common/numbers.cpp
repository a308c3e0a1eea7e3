#include "common/numbers.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace tessary {

double roundHalfUp(double x) { return std::floor(x + 0.5); }

double round1(double x) { return std::floor(x * 10 + 0.5) / 10; }

namespace {

// Adds one unit in the last place of a decimal digit string ("1.99" -> "2.00", "9" -> "10").
void incrementLastDigit(std::string& digits) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
        char& c = digits[static_cast<std::size_t>(i)];
        if (c == '.') continue;
        if (c != '9') {
            ++c;
            return;
        }
        c = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Digits of |x| with `digits` decimals, exact ties rounded up in magnitude.
//
// A double is a dyadic fraction, so its exact decimal expansion has as many fraction digits as
// its binary expansion has fraction bits. When |x|·2^(digits+1) is a whole number the expansion
// ends within digits+1 decimals: it is printed exactly and its last digit decides the rounding
// (a 5 is an exact tie and goes up). Otherwise no tie is possible and the correctly rounded
// shortest-path conversion gives the answer.
std::string fixedMagnitude(double ax, int digits) {
    char buf[400];
    const double scaled = std::ldexp(ax, digits + 1);
    if (scaled != std::floor(scaled)) {
        auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::fixed, digits);
        return std::string(buf, r.ptr);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::fixed, digits + 1);
    std::string kept(buf, r.ptr);
    const char last = kept.back();
    kept.pop_back();
    if (digits == 0) kept.pop_back();  // the decimal point
    if (last >= '5') incrementLastDigit(kept);
    return kept;
}

bool allZero(const std::string& s) {
    for (char c : s)
        if (c != '0' && c != '.') return false;
    return true;
}

} // namespace

std::string toFixed(double x, int digits) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    std::string m = fixedMagnitude(std::fabs(x), digits);
    if (std::signbit(x) && !allZero(m)) m.insert(m.begin(), '-');
    return m;
}

std::string shortest(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    if (x == 0) return "0";
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

namespace {

// The shortest round-trip decimal digits of |x| rounded to `digits` decimals, halves away from
// zero: the decimal a user reads (2.675) is rounded, not the binary value below it.
std::string roundedShortest(double ax, int digits) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    const std::size_t dot = s.find('.');
    if (dot == std::string::npos || s.size() - dot - 1 <= static_cast<std::size_t>(digits))
        return s;
    const bool up = s[dot + 1 + static_cast<std::size_t>(digits)] >= '5';
    s.resize(digits == 0 ? dot : dot + 1 + static_cast<std::size_t>(digits));
    if (up) incrementLastDigit(s);
    return s;
}

} // namespace

std::string formatGrouped(double x, int maxFraction) {
    if (!std::isfinite(x)) return shortest(x);
    std::string m = roundedShortest(std::fabs(x), maxFraction);
    std::string intPart = m, frac;
    if (auto dot = m.find('.'); dot != std::string::npos) {
        intPart = m.substr(0, dot);
        frac = m.substr(dot + 1);
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
    }
    std::string grouped;
    int count = 0;
    for (auto it = intPart.rbegin(); it != intPart.rend(); ++it) {
        if (count > 0 && count % 3 == 0) grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), *it);
        ++count;
    }
    std::string out = grouped;
    if (!frac.empty()) {
        out.push_back('.');
        out += frac;
    }
    if (std::signbit(x) && !allZero(out)) out.insert(out.begin(), '-');
    return out;
}

std::string isoFromMs(int64_t ms) {
    std::time_t secs = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    int millis = static_cast<int>(ms - static_cast<int64_t>(secs) * 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}

std::string isoNowUtc() {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return isoFromMs(static_cast<int64_t>(ms));
}

int64_t parseIsoUtcMs(const std::string& iso) {
    std::tm tm{};
    int millis = 0;
    if (std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3dZ", &tm.tm_year, &tm.tm_mon,
                    &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &millis) != 7)
        return -1;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&tm)) * 1000 + millis;
}

} // namespace tessary
