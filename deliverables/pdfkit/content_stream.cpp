/*
 * Appends PDF operators to one growing string, operands first and the operator last, as the format
 * demands. Numeric operands all go through number, which writes fixed decimals because PDF has no
 * exponent notation. Nothing here checks that operators come in a legal order or that save and
 * restore balance; the caller keeps both.
 */
#include "deliverables/pdfkit/content_stream.hpp"

#include <charconv>
#include <cmath>

namespace tessary::pdfkit {

// Three decimals are far below a printed dot at any sheet scale. Written as thousandths with
// integer arithmetic: the overlay of a large set writes millions of numbers.
void ContentStream::number(double v) {
    // Zero stands in for what has no usable digits. The limit keeps the thousandths at or below
    // 1e15, well inside a long long.
    if (!std::isfinite(v) || std::fabs(v) > 1e12) v = 0;
    long long thousandths = std::llround(v * 1000);
    // The sign goes out by itself because -500 / 1000 is 0 and would lose it: -0.5 becomes "-",
    // "0", ".5". A value such as -0.0004 has already rounded to 0 and gets no sign.
    if (thousandths < 0) {
        text_ += '-';
        thousandths = -thousandths;
    }
    char digits[24];
    const auto whole = std::to_chars(digits, digits + sizeof digits, thousandths / 1000);
    text_.append(digits, whole.ptr);
    int fraction = static_cast<int>(thousandths % 1000);
    if (fraction == 0) return;
    char decimals[4] = {'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                        char('0' + fraction % 10)};
    int length = 4;
    // Stops at the latest on the nonzero digit that the check above ensures: 12.5 gives 12500,
    // then ".500", then "12.5".
    while (decimals[length - 1] == '0')
        --length;
    text_.append(decimals, std::size_t(length));
}

void ContentStream::numbers(std::initializer_list<double> vs) {
    for (double v : vs) {
        number(v);
        text_ += ' ';
    }
}

void ContentStream::transform(const Matrix& m) {
    numbers({m[0], m[1], m[2], m[3], m[4], m[5]});
    text_ += "cm\n";
}

void ContentStream::fillColour(Rgb c) {
    numbers({c.r, c.g, c.b});
    text_ += "rg\n";
}

void ContentStream::strokeColour(Rgb c) {
    numbers({c.r, c.g, c.b});
    text_ += "RG\n";
}

void ContentStream::lineWidth(double w) {
    numbers({w});
    text_ += "w\n";
}

// The pattern {3, 2} comes out as "0 J [3 2 ] 0 d", with the dash phase at zero.
void ContentStream::dash(const std::vector<double>& pattern) {
    text_ += "0 J [";
    for (double v : pattern)
        numbers({v});
    text_ += "] 0 d\n";
}

void ContentStream::graphicsState(std::string_view name) {
    text_ += name;
    text_ += " gs\n";
}

void ContentStream::rect(double x, double y, double w, double h) {
    numbers({x, y, w, h});
    text_ += "re\n";
}

void ContentStream::moveTo(double x, double y) {
    numbers({x, y});
    text_ += "m\n";
}

void ContentStream::lineTo(double x, double y) {
    numbers({x, y});
    text_ += "l\n";
}

void ContentStream::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    numbers({x1, y1, x2, y2, x3, y3});
    text_ += "c\n";
}

void ContentStream::showText(std::string_view font, double size, const Matrix& m,
                             std::string_view operand) {
    text_ += "BT\n";
    text_ += font;
    text_ += ' ';
    numbers({size});
    text_ += "Tf\n";
    numbers({m[0], m[1], m[2], m[3], m[4], m[5]});
    text_ += "Tm\n";
    text_ += operand;
    text_ += " Tj\nET\n";
}

void ContentStream::paintXObject(std::string_view name) {
    text_ += name;
    text_ += " Do\n";
}

} // namespace tessary::pdfkit
