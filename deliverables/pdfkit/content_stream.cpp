#include "deliverables/pdfkit/content_stream.hpp"

#include <fmt/format.h>

#include <cmath>

namespace tessary::pdfkit {

// Three decimals are far below a printed dot at any sheet scale.
void ContentStream::number(double v) {
    double rounded = std::round(v * 1000) / 1000;
    if (rounded == 0) rounded = 0; // no "-0"
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e15) {
        fmt::format_to(std::back_inserter(text_), "{}", static_cast<long long>(rounded));
    } else {
        std::string s = fmt::format("{:.3f}", rounded);
        while (s.back() == '0')
            s.pop_back();
        text_ += s;
    }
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
