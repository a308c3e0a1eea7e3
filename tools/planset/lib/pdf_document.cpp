// Document assembly: numbers the objects, writes them with a cross-reference table.
#include "pdf_internal.hpp"

#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace planset {
namespace {

// Fixed numbers at the front of the file. Fonts follow from 3 in kAllFonts order, and assemble()
// numbers everything else after them.
constexpr int kCatalogObject = 1;
constexpr int kPagesObject = 2;
constexpr int kFirstFontObject = 3;
// Form content is clipped to its box; this one is large enough never to clip fixture drawings.
constexpr std::string_view kFormBox = "[-100000 -100000 100000 100000]";

// Object numbers of one page and everything it owns, in the order they are written.
struct PageObjects {
    // Images and forms take consecutive numbers from their first one. Without images, firstImage
    // equals firstForm, and neither is used for an image.
    int page = 0;
    int content = 0;
    int firstImage = 0;
    int firstForm = 0;
};

// Appends objects to one string and remembers where each began, so that finish() can write the
// cross-reference table. Each number up to objectCount has to be begun once, in whatever order,
// and finish() comes last; a number never begun would keep offset 0 in the table.
class Writer {
public:
    // Indexed by object number; slot 0 stands for the free entry that heads the table. The byte
    // count is only a reservation, so a low estimate costs a reallocation and nothing else.
    Writer(int objectCount, std::size_t expectedBytes)
        : offsets_(static_cast<std::size_t>(objectCount) + 1, 0) {
        out_.reserve(expectedBytes);
    }

    std::string& out() { return out_; }

    void begin(int object) {
        // Taken before the header is written, because a table entry must point at the object's
        // number itself.
        offsets_[static_cast<std::size_t>(object)] = out_.size();
        fmt::format_to(std::back_inserter(out_), "{} 0 obj\n", object);
    }
    void end() { out_ += "endobj\n"; }

    // A stream object; `dict` holds the entries other than /Length and /Filter.
    void stream(int object, std::string_view dict, std::string_view data, bool compress) {
        if (compress)
            encodedStream(object, dict, detail::deflateBytes(data), "FlateDecode");
        else
            encodedStream(object, dict, data, "");
    }

    // A stream whose data is already encoded with `filter` (none when empty).
    void encodedStream(int object, std::string_view dict, std::string_view body,
                       std::string_view filter) {
        // The dictionary text runs straight into /Length, so a non-empty `dict` must end in a
        // space. The length counts the body alone, not the line break before endstream.
        begin(object);
        fmt::format_to(std::back_inserter(out_), "<< {}/Length {}", dict, body.size());
        if (!filter.empty()) fmt::format_to(std::back_inserter(out_), " /Filter /{}", filter);
        out_ += " >>\nstream\n";
        out_ += body;
        out_ += "\nendstream\n";
        end();
    }

    void finish(int infoObject) {
        // startxref needs the position of the table, so it is noted before the table is added.
        const std::size_t xref = out_.size();
        fmt::format_to(std::back_inserter(out_), "xref\n0 {}\n0000000000 65535 f \n",
                       offsets_.size());
        for (std::size_t i = 1; i < offsets_.size(); ++i) {
            // Each entry must be exactly 20 bytes, as readers find entries by multiplication: ten
            // digits, a space, five digits, a space, n, then a space and a newline.
            fmt::format_to(std::back_inserter(out_), "{:010} 00000 n \n", offsets_[i]);
        }
        // /Size is the highest object number plus one, which is the length of offsets_ including
        // slot 0.
        fmt::format_to(std::back_inserter(out_), "trailer\n<< /Size {} /Root {} 0 R",
                       offsets_.size(), kCatalogObject);
        if (infoObject > 0) fmt::format_to(std::back_inserter(out_), " /Info {} 0 R", infoObject);
        fmt::format_to(std::back_inserter(out_), " >>\nstartxref\n{}\n%%EOF\n", xref);
    }

private:
    std::string out_;
    std::vector<std::size_t> offsets_;
};

// Maps the resource names that PageBuilder writes in its Tf operators to the font objects. The
// numbering must match the loop in assemble() that writes the fonts.
std::string fontDictionary() {
    std::string dict = "/Font <<";
    for (std::size_t i = 0; i < detail::kAllFonts.size(); ++i) {
        fmt::format_to(std::back_inserter(dict), " /{} {} 0 R",
                       detail::fontResourceName(detail::kAllFonts[i]),
                       kFirstFontObject + static_cast<int>(i));
    }
    dict += " >>";
    return dict;
}

void writeFont(Writer& writer, int object, Font font) {
    auto& out = writer.out();
    writer.begin(object);
    fmt::format_to(std::back_inserter(out),
                   "<< /Type /Font /Subtype /Type1 /BaseFont /{} /Encoding /WinAnsiEncoding "
                   "/FirstChar {} /LastChar 255 /Widths [",
                   detail::baseFontName(font), detail::kFirstWidthCode);
    // The table's first width belongs to kFirstWidthCode, which is written as /FirstChar.
    const auto& widths = detail::widthTable(font);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        out += i % 16 == 0 ? "\n" : " ";
        out += std::to_string(widths[i]);
    }
    out += "\n] >>\n";
    writer.end();
}

// Seed of a page's generated image, distinct for every image in the document.
std::uint32_t imageSeed(std::size_t page, std::size_t image) {
    // Depends only on the two indexes, so repeated builds give the same pixels: page 0 image 0 has
    // seed 1, page 1 image 0 has 7920, page 0 image 1 has 104730.
    return static_cast<std::uint32_t>(page * 7919 + image * 104729 + 1);
}

} // namespace

PageBuilder& PdfBuilder::addPage(const PageSetup& setup) {
    // setups_ and pages_ grow together and are paired by index in assemble(). The deque keeps
    // earlier page references valid as it grows at the end, which a vector would not.
    setups_.push_back(setup);
    return pages_.emplace_back();
}

std::vector<unsigned char> PdfBuilder::build() const {
    const std::string out = assemble();
    return {out.begin(), out.end()};
}

// Works in two passes: the first gives every object its number and adds up sizes, the second
// writes the objects. The page tree comes before the pages and lists their numbers, so these must
// be known in advance. Both passes must agree on the count and order of objects.
std::string PdfBuilder::assemble() const {
    int next = kFirstFontObject + static_cast<int>(detail::kAllFonts.size());
    // 0 means no title object; real numbers start at 1, so it cannot clash.
    const int infoObject = title_.empty() ? 0 : next++;
    std::vector<PageObjects> objects;
    objects.reserve(pages_.size());
    std::size_t contentBytes = 0, jpegBytes = 0;
    for (const auto& page : pages_) {
        contentBytes += page.content_.size();
        for (const auto& image : page.images_)
            jpegBytes += image.jpeg.size();
        // A page with two images and one form that starts at n takes n for itself, n + 1 for its
        // content, n + 2 and n + 3 for the images and n + 4 for the form; the next page starts at
        // n + 5.
        PageObjects o;
        o.page = next++;
        o.content = next++;
        o.firstImage = next;
        next += static_cast<int>(page.images_.size());
        o.firstForm = next;
        next += static_cast<int>(page.forms_.size());
        objects.push_back(o);
    }

    // Dense drawing content compresses to about a third; every object's dictionary and
    // cross-reference entry take well under 1 KB. JPEG data is written as it is.
    const std::size_t objectBytes = 1024 * static_cast<std::size_t>(next);
    // `next` is the first unused number, so next - 1 is the highest one written.
    Writer writer(next - 1,
                  16384 + (compress_ ? contentBytes / 3 : contentBytes) + objectBytes + jpegBytes);
    auto& out = writer.out();
    // The four bytes above 127 in the comment line make transfer tools treat the file as binary.
    out += "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";

    writer.begin(kCatalogObject);
    fmt::format_to(std::back_inserter(out), "<< /Type /Catalog /Pages {} 0 R", kPagesObject);
    // The labels are inserted as given, so the caller's text has to be valid PDF syntax.
    if (!pageLabels_.empty())
        fmt::format_to(std::back_inserter(out), " /PageLabels << /Nums [{}] >>", pageLabels_);
    out += " >>\n";
    writer.end();

    writer.begin(kPagesObject);
    out += "<< /Type /Pages /Kids [";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        out += i % 10 == 0 ? "\n" : " ";
        fmt::format_to(std::back_inserter(out), "{} 0 R", objects[i].page);
    }
    fmt::format_to(std::back_inserter(out), "\n] /Count {} >>\n", objects.size());
    writer.end();

    for (std::size_t i = 0; i < detail::kAllFonts.size(); ++i) {
        writeFont(writer, kFirstFontObject + static_cast<int>(i), detail::kAllFonts[i]);
    }

    if (infoObject > 0) {
        writer.begin(infoObject);
        out += "<< /Title ";
        detail::appendTextString(out, title_);
        out += " >>\n";
        writer.end();
    }

    // Built once and copied into the resources of each page and form, so text can use any of the
    // fonts without recording which.
    const std::string fonts = fontDictionary();
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        const PageBuilder& page = pages_[p];
        const PageSetup& setup = setups_[p];
        const PageObjects& o = objects[p];

        writer.begin(o.page);
        fmt::format_to(std::back_inserter(out), "<< /Type /Page /Parent {} 0 R /MediaBox [",
                       kPagesObject);
        // A media box holds two corners, not a size: with ox = 100 and width = 2448 the right edge
        // is written as 2548.
        detail::appendNumber(out, setup.ox);
        out.push_back(' ');
        detail::appendNumber(out, setup.oy);
        out.push_back(' ');
        detail::appendNumber(out, setup.ox + setup.width);
        out.push_back(' ');
        detail::appendNumber(out, setup.oy + setup.height);
        out += "]";
        if (setup.rotate != 0) fmt::format_to(std::back_inserter(out), " /Rotate {}", setup.rotate);
        fmt::format_to(std::back_inserter(out), "\n/Resources << {}", fonts);
        if (!page.images_.empty() || !page.forms_.empty()) {
            out += " /XObject <<";
            for (std::size_t i = 0; i < page.images_.size(); ++i) {
                fmt::format_to(std::back_inserter(out), " /Im{} {} 0 R", i,
                               o.firstImage + static_cast<int>(i));
            }
            for (std::size_t i = 0; i < page.forms_.size(); ++i) {
                fmt::format_to(std::back_inserter(out), " /Fm{} {} 0 R", i,
                               o.firstForm + static_cast<int>(i));
            }
            out += " >>";
        }
        fmt::format_to(std::back_inserter(out), " >>\n/Contents {} 0 R >>\n", o.content);
        writer.end();

        // Written even when the page is empty, since its number is already taken and /Contents
        // points to it.
        writer.stream(o.content, "", page.content_, compress_);

        for (std::size_t i = 0; i < page.images_.size(); ++i) {
            const auto& image = page.images_[i];
            const int w = image.pixelsWide, h = image.pixelsHigh;
            const std::string dict =
                image.mask ? fmt::format("/Type /XObject /Subtype /Image /Width {} /Height {} "
                                         "/ImageMask true /BitsPerComponent 1 ",
                                         w, h)
                           : fmt::format("/Type /XObject /Subtype /Image /Width {} /Height {} "
                                         "/ColorSpace /DeviceGray /BitsPerComponent 8 ",
                                         w, h);
            // JPEG data is already compressed, so it skips both sample generation and Flate,
            // whatever compress_ says.
            if (!image.jpeg.empty()) {
                writer.encodedStream(o.firstImage + static_cast<int>(i), dict, image.jpeg,
                                     "DCTDecode");
                continue;
            }
            // Samples are made only now, one image at a time, so pages hold just the pixel sizes
            // until the file is assembled.
            const std::string samples = image.mask ? detail::maskBits(w, h, imageSeed(p, i))
                                                   : detail::greyPixels(w, h, imageSeed(p, i));
            writer.stream(o.firstImage + static_cast<int>(i), dict, samples, compress_);
        }

        for (std::size_t i = 0; i < page.forms_.size(); ++i) {
            const auto& form = page.forms_[i];
            std::string dict =
                fmt::format("/Type /XObject /Subtype /Form /BBox {} /Matrix [", kFormBox);
            for (std::size_t k = 0; k < form.matrix.size(); ++k) {
                if (k > 0) dict.push_back(' ');
                detail::appendNumber(dict, form.matrix[k], 6);
            }
            // A form gets the fonts but no /XObject entry, so its operators can show text but
            // cannot paint the page's /Im or /Fm names.
            fmt::format_to(std::back_inserter(dict), "] /Resources << {} >> ", fonts);
            writer.stream(o.firstForm + static_cast<int>(i), dict, form.ops, compress_);
        }
    }

    writer.finish(infoObject);
    // `out` is a reference into the writer, so a plain return would copy the whole file; the move
    // hands its buffer over, and the writer is not used again.
    return std::move(out);
}

// Written straight from the assembled text: a set of hundreds of MB is not copied once more.
void PdfBuilder::save(const std::string& path) const {
    const std::string bytes = assemble();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so the check below also catches a write that fails
    // only at the end, such as on a full disk.
    file.close();
    if (!file) throw std::runtime_error("cannot write PDF file: " + path);
}

} // namespace planset
