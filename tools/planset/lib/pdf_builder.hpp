// A small PDF writer for plan-set fixtures: text at exact matrices with the standard fonts'
// real widths, images covering given areas, paths, any /Rotate and view box.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace planset {

enum class Font { Helvetica, HelveticaBold, Courier, TimesRoman };

struct Rgb {
    double r = 0, g = 0, b = 0;
};

struct Point {
    double x = 0, y = 0;
};

// Advance width of `text` at `size` in the given font. The text is read the way text() reads
// it: UTF-8 mapped to WinAnsi, a byte that is not part of valid UTF-8 taken as Latin-1, and
// characters outside WinAnsi measured as '?'.
double textWidth(Font font, std::string_view text, double size);

class PageBuilder {
public:
    // Text with its baseline origin at (x, y), `size` in page units, rotated `angleDeg`
    // counter-clockwise. One call is one text-showing operation (one run). Text is UTF-8;
    // characters outside WinAnsi are written as '?'. `invisible` uses render mode 3.
    void text(double x, double y, double size, std::string_view s, double angleDeg = 0,
              Font font = Font::Helvetica, bool invisible = false);
    // Text with an arbitrary text matrix (a b c d e f) and a font size of 1.
    void textMatrix(const std::array<double, 6>& m, std::string_view s,
                    Font font = Font::Helvetica);
    // An image XObject (generated greyscale pixels) painted to cover the rectangle.
    void image(double x, double y, double w, double h, int pixelsWide = 64, int pixelsHigh = 64);
    // An 8-bit greyscale image whose samples are `jpeg`, a baseline JPEG of pixelsWide ×
    // pixelsHigh samples (see jpeg.hpp), stored as it is (DCTDecode) and painted to cover the
    // rectangle.
    void jpegImage(double x, double y, double w, double h, int pixelsWide, int pixelsHigh,
                   std::string jpeg);
    // The same as an inline image (BI … ID … EI).
    void inlineImage(double x, double y, double w, double h);
    // A 1-bit image mask painted with the current fill colour to cover the rectangle.
    void imageMask(double x, double y, double w, double h);
    // A form XObject holding content `ops`, painted with matrix m.
    void form(const std::string& ops, const std::array<double, 6>& m = {1, 0, 0, 1, 0, 0});

    void strokeColor(Rgb c);
    void fillColor(Rgb c);
    void lineWidth(double w);
    void dash(const std::vector<double>& pattern, double phase = 0);
    void line(Point a, Point b);
    void polyline(const std::vector<Point>& pts, bool closed = false);
    void rect(double x, double y, double w, double h, bool fill = false, bool stroke = true);
    void circle(Point c, double r, bool fill = false);
    // Raw content-stream operators appended as they are.
    void raw(std::string_view ops);

    const std::string& content() const { return content_; }

private:
    friend class PdfBuilder;
    struct ImageSpec {
        int pixelsWide = 1, pixelsHigh = 1;
        bool mask = false;
        std::string jpeg; // encoded samples; empty for generated ones
    };
    struct FormSpec {
        std::string ops;
        std::array<double, 6> matrix{};
    };
    void paintImage(double x, double y, double w, double h, ImageSpec spec);

    std::string content_;
    std::vector<ImageSpec> images_; // image XObjects, named /Im{i}
    std::vector<FormSpec> forms_;   // form XObjects, named /Fm{i}
    int inlineImages_ = 0;
};

struct PageSetup {
    double width = 2448;   // 34 in
    double height = 1584;  // 22 in
    int rotate = 0;        // written as /Rotate when not 0 (any integer)
    double ox = 0, oy = 0; // lower-left corner of the media box
};

class PdfBuilder {
public:
    // The returned page stays valid (and writable) for the builder's lifetime.
    PageBuilder& addPage(const PageSetup& setup = {});
    // Document info title (written when not empty).
    void setTitle(std::string title) { title_ = std::move(title); }
    // The catalog's /PageLabels number tree, given as the contents of its /Nums array in PDF
    // syntax, e.g. "0 << /S /D /P (C-) >> 3 << /S /r >>" (written when not empty).
    void setPageLabels(std::string nums) { pageLabels_ = std::move(nums); }
    // Compress page content streams (Flate). Off gives readable fixtures.
    void setCompress(bool on) { compress_ = on; }
    std::size_t pageCount() const { return pages_.size(); }
    // The complete PDF file. Deterministic: the same calls give the same bytes.
    std::vector<unsigned char> build() const;
    // build() written to a file; throws std::runtime_error on failure.
    void save(const std::string& path) const;

private:
    std::string assemble() const;

    std::vector<PageSetup> setups_;
    std::deque<PageBuilder> pages_;
    std::string title_;
    std::string pageLabels_;
    bool compress_ = true;
};

} // namespace planset
