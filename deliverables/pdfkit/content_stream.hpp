// The text of a PDF content stream, built operator by operator with compact numbers.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "deliverables/pdfkit/palette.hpp"

namespace tessary::pdfkit {

using Matrix = std::array<double, 6>;

class ContentStream {
public:
    void save() { text_ += "q\n"; }
    void restore() { text_ += "Q\n"; }
    void transform(const Matrix& m);
    void fillColour(Rgb c);
    void strokeColour(Rgb c);
    void lineWidth(double w);
    // A dash pattern with butt caps; an empty pattern draws solid lines.
    void dash(const std::vector<double>& pattern);
    void graphicsState(std::string_view name);
    void rect(double x, double y, double w, double h);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void closePath() { text_ += "h\n"; }
    void fill() { text_ += "f\n"; }
    void stroke() { text_ += "S\n"; }
    void fillAndStroke() { text_ += "B\n"; }
    // One text object: font resource, size, text matrix, and the operand of Tj.
    void showText(std::string_view font, double size, const Matrix& m, std::string_view operand);
    void paintXObject(std::string_view name);

    const std::string& text() const { return text_; }

private:
    void number(double v);
    void numbers(std::initializer_list<double> vs);
    std::string text_;
};

} // namespace tessary::pdfkit
