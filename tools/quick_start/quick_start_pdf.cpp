#include "quick_start_pdf.hpp"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "deliverables/brand.hpp"
#include "deliverables/pdfkit/brand_fonts.hpp"
#include "deliverables/pdfkit/document_information.hpp"
#include "deliverables/pdfkit/kit_error.hpp"
#include "deliverables/pdfkit/page_canvas.hpp"
#include "deliverables/pdfkit/pdf_document.hpp"
#include "deliverables/pdfkit/text_aids.hpp"

namespace tessary::quickstart {

using namespace pdfkit;

namespace {

constexpr double kPageWidth = 612, kPageHeight = 792;
constexpr double kLeft = 54, kRight = 558;
// Step text and pictures stand right of the step's number.
constexpr double kIndent = 84;
constexpr double kColumn = kRight - kIndent;
constexpr int kPages = 4;

QPDFPageObjectHelper newLetterPage(QPDF& pdf) {
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    dict.replaceKey("/MediaBox",
                    QPDFObjectHandle::newArray(
                        {QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                         QPDFObjectHandle::newInteger(612), QPDFObjectHandle::newInteger(792)}));
    dict.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    return QPDFPageObjectHelper(pdf.makeIndirectObject(dict));
}

// One page of the guide, drawn from the top down: `y` is the baseline of the next line.
class GuidePage {
public:
    GuidePage(QPDF& pdf, BrandFontSet& fonts, int number)
        : page_(newLetterPage(pdf)), canvas_(page_), f_(fonts), number_(number) {
        drawHeader();
        drawFooter(number);
    }

    // Wrapped text in the column from x, `leading` points from line to line.
    void paragraph(EmbeddedFont& font, double size, Rgb colour, const std::string& text, double x,
                   double leading) {
        for (const std::string& line : wrapText(font, text, size, kRight - x)) {
            canvas_.text({&font, size, colour}, x, y, line);
            y -= leading;
        }
    }

    void title(const std::string& text, const std::string& line) {
        canvas_.text({&f_.serifMedium, 28, palette::ink}, kLeft, y, text);
        y -= 22;
        paragraph(f_.sans, 11, palette::ink3, line, kLeft, 15);
        y -= 8;
    }

    // The step's number in a gold disc and its title beside it.
    void step(int number, const std::string& heading) {
        y -= 10;
        canvas_.circle(kLeft + 11, y + 5, 11, {palette::gold, 1, std::nullopt});
        const std::string digit = std::to_string(number);
        canvas_.text({&f_.sansBold, 11, palette::white},
                     kLeft + 11 - f_.sansBold.width(digit, 11) / 2, y + 1, digit);
        canvas_.text({&f_.serifMedium, 16, palette::ink}, kIndent, y,
                     cleanText(f_.serifMedium, heading));
        y -= 19;
    }

    void body(const std::string& text) {
        paragraph(f_.serif, 11, palette::ink2, cleanText(f_.serif, text), kIndent, 15);
        y -= 6;
    }

    // A screenshot `width` wide at the step's indent, with a hairline around it.
    void screenshot(const EmbeddedImage& image, double width = kColumn) {
        const double height = width * image.height / image.width;
        y -= height - 8;
        canvas_.image(image, kIndent, y, width, height);
        canvas_.rect(kIndent, y, width, height, {std::nullopt, 1, Stroke{palette::rule, 0.8}});
        y -= 22;
    }

    // A file name in bold, then its line.
    void fileLine(const std::string& name, const std::string& line) {
        canvas_.text({&f_.sansBold, 10.5, palette::ink}, kIndent, y, name);
        canvas_.text({&f_.sans, 10.5, palette::ink2}, kIndent + f_.sansBold.width(name, 10.5), y,
                     cleanText(f_.sans, line));
        y -= 16;
    }

    // The estimator's note in a tinted band.
    void note(const std::string& heading, const std::string& text) {
        const std::vector<std::string> lines = wrapText(f_.sans, text, 10, kColumn - 24);
        const double height = 34 + 14 * double(lines.size());
        y -= 6;
        canvas_.rect(kIndent, y - height + 14, kColumn, height,
                     {palette::goldSoft, 1, std::nullopt});
        canvas_.text({&f_.sansBold, 10.5, palette::flag}, kIndent + 12, y, heading);
        y -= 18;
        for (const std::string& line : lines) {
            canvas_.text({&f_.sans, 10, palette::ink}, kIndent + 12, y, line);
            y -= 14;
        }
        y -= 14;
    }

    QPDFPageObjectHelper finish() {
        if (y < 64)
            throw std::runtime_error(
                fmt::format("The quick-start guide's page {} does not hold its text.", number_));
        canvas_.finish();
        return page_;
    }

    double y = 700;

private:
    void drawHeader() {
        canvas_.rect(0, kPageHeight - 5, kPageWidth, 5, {palette::gold, 1, std::nullopt});
        canvas_.image(f_.mark, kLeft, 738, 26, 26);
        canvas_.text({&f_.serifMedium, 17, palette::ink}, kLeft + 34, 750,
                     std::string(kProductName));
        canvas_.text({&f_.sans, 9, palette::ink3}, kLeft + 34, 739, std::string(kTagline));
        const std::string right = "Quick start";
        canvas_.text({&f_.sans, 9, palette::ink3}, kRight - f_.sans.width(right, 9), 745, right);
        canvas_.line(kLeft, 726, kRight, 726, {palette::rule, 0.6});
    }

    void drawFooter(int number) {
        canvas_.line(kLeft, 52, kRight, 52, {palette::rule, 0.6});
        canvas_.text({&f_.sans, 8, palette::ink3}, kLeft, 38,
                     fmt::format("{} quick start · page {} of {}", kProductName, number, kPages));
        const std::string powered(kPoweredBy);
        canvas_.text({&f_.sans, 8, palette::ink, 0.55}, kRight - f_.sans.width(powered, 8), 38,
                     powered);
    }

    QPDFPageObjectHelper page_;
    PageCanvas canvas_;
    BrandFontSet& f_;
    int number_;
};

EmbeddedImage embedScreenshot(QPDF& pdf, const std::string& png, const char* what) {
    try {
        return embedPng(pdf, png);
    } catch (const KitError&) {
        throw std::runtime_error(fmt::format("The screenshot of {} could not be read.", what));
    }
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

QPDFPageObjectHelper dropAndRead(QPDF& pdf, BrandFontSet& fonts, const ExampleFigures& figures,
                                 const EmbeddedImage& run) {
    GuidePage page(pdf, fonts, 1);
    page.title("Quick start",
               "From the plan set you are bidding to the file you forward to the engineer.");
    page.paragraph(
        fonts.serif, 11.5, palette::ink2,
        cleanText(
            fonts.serif,
            fmt::format(
                "Tessary reads the plan set on this computer and hands back five files: "
                "your own sheets marked up, a schedule to price, the conflicts between "
                "sheets, a one-page summary and a walkthrough video. This guide follows "
                "the built-in example, Lakeside Lot F, a {}-sheet grading and stormwater set.",
                figures.sheets)),
        kLeft, 16);
    page.y -= 8;
    page.step(1, "Drop the PDF");
    page.body("Sign in with the link from your email. Drag the plan set's PDF anywhere onto the "
              "window, or choose New plan set (or press N). To try it first, choose Open Lakeside "
              "Lot F. The PDF never leaves this computer; a set of several hundred MB is fine.");
    page.step(2, "Watch it read");
    page.body(
        "Every sheet is read in turn — title blocks, tags, schedules, call-outs — then every "
        "sheet is checked against every other sheet. The four steps show as they happen: read "
        "every sheet, mark up the sheets, record the walkthrough, deliver the five files.");
    page.screenshot(run, 400);
    return page.finish();
}

QPDFPageObjectHelper overlayPage(QPDF& pdf, BrandFontSet& fonts, const ExampleFigures& figures,
                                 const EmbeddedImage& overlay) {
    GuidePage page(pdf, fonts, 2);
    page.step(3, "Open the overlay");
    page.body(fmt::format(
        "Your own sheets come back with every item numbered and boxed, colour-coded by type: in "
        "the "
        "example, {} on {}. Outlined numbers need a second look; pick one and the details panel "
        "says why. Press 1 for the overlay at any time.",
        plural(figures.items, "item", "items"), plural(figures.sheets, "sheet", "sheets")));
    page.screenshot(overlay);
    return page.finish();
}

QPDFPageObjectHelper conflictsPage(QPDF& pdf, BrandFontSet& fonts, const ExampleFigures& figures,
                                   const EmbeddedImage& conflicts) {
    GuidePage page(pdf, fonts, 3);
    page.step(4, "Read the conflicts");
    std::string conflictsText =
        fmt::format("The Conflicts tab (press 2) lists every value that reads two ways across "
                    "sheets, where each "
                    "is printed and why it costs money. The example has {}.",
                    plural(figures.conflicts, "conflict", "conflicts"));
    if (!figures.firstConflictId.empty())
        conflictsText += fmt::format(" The first, {}, reads: \"{}.\"", figures.firstConflictId,
                                     figures.firstConflictHeadline);
    page.body(conflictsText);
    page.screenshot(conflicts);
    return page.finish();
}

QPDFPageObjectHelper scheduleAndForward(QPDF& pdf, BrandFontSet& fonts,
                                        const ExampleFigures& figures,
                                        const EmbeddedImage& schedule) {
    GuidePage page(pdf, fonts, 4);
    page.step(5, "Price from the schedule");
    page.body(fmt::format(
        "The Schedule tab (press 3) has one row per item — mark, type, dimensions, spec, quantity, "
        "sheet — and Schedule.xlsx carries the same rows, ready to price. Counts, never ranges. "
        "VERIFY rows say why and where to look: the example has {} among its {}.",
        figures.toVerify, plural(figures.items, "row", "rows")));
    page.screenshot(schedule, 340);
    page.step(6, "Forward Discrepancies.md");
    page.body(
        "The details panel lists the run's five files. In a browser, download each one; on the "
        "desktop they are saved to Documents › Tessary › the plan set › v1, and Reveal "
        "deliverables opens that folder. Forward Discrepancies.md to the engineer as it is.");
    page.fileLine("Overlay.pdf", " — your sheets, every item numbered and boxed.");
    page.fileLine("Schedule.xlsx", " — one row per item, ready to price.");
    page.fileLine("Discrepancies.md", " — where the sheets disagree, and why it costs money.");
    page.fileLine("Summary.pdf", " — one page of totals.");
    page.fileLine("Walkthrough.mp4", " — a flythrough to forward to your partner.");
    page.y -= 4;
    page.body(
        "Run the set again after an addendum and you get v2 beside v1; nothing is overwritten. "
        "Press ? in the window for help and the keys.");
    page.note("Before you bid", std::string(kDisclaimer));
    return page.finish();
}

} // namespace

std::vector<unsigned char> writeQuickStartPdf(const ExampleFigures& figures,
                                              const Screenshots& screenshots,
                                              const BrandAssets& assets) {
    std::unique_ptr<QPDF> pdf = newPdfDocument();
    const std::unique_ptr<BrandFontSet> fonts = embedBrandFonts(*pdf, assets);
    const EmbeddedImage run = embedScreenshot(*pdf, screenshots.run, "the run view");
    const EmbeddedImage overlay = embedScreenshot(*pdf, screenshots.overlay, "the overlay");
    const EmbeddedImage conflicts =
        embedScreenshot(*pdf, screenshots.conflicts, "the conflicts view");
    const EmbeddedImage schedule = embedScreenshot(*pdf, screenshots.schedule, "the schedule view");

    QPDFPageDocumentHelper pages(*pdf);
    pages.addPage(dropAndRead(*pdf, *fonts, figures, run), false);
    pages.addPage(overlayPage(*pdf, *fonts, figures, overlay), false);
    pages.addPage(conflictsPage(*pdf, *fonts, figures, conflicts), false);
    pages.addPage(scheduleAndForward(*pdf, *fonts, figures, schedule), false);

    QPDFObjectHandle info = documentInformation(*pdf);
    setInformationText(info, "/Title", fmt::format("{} quick start", kProductName));
    setInformationText(info, "/Creator", fmt::format("{} · {}", kProductName, kPoweredBy));
    fonts->writeSubsets();
    return savePdf(*pdf, "the quick-start guide");
}

} // namespace tessary::quickstart
