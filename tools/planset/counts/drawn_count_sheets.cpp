#include "drawn_count_sheets.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace planset {

namespace {

constexpr double kWide = 2592, kHigh = 1728;     // 36 x 24 in
constexpr double kA1Wide = 2384, kA1High = 1684; // 841 x 594 mm, shown landscape
constexpr double kCell = 8;                      // schedule text size
constexpr double kTag = 7;                       // tag text size

void centred(PageBuilder& page, double x, double y, double size, const std::string& text) {
    page.text(x - textWidth(Font::Helvetica, text, size) / 2, y, size, text);
}

void titleBlock(PageBuilder& page, double width, const char* title, const char* number) {
    page.lineWidth(1.2);
    page.rect(width - 320, 40, 280, 200);
    page.text(width - 300, 150, 16, title, 0, Font::HelveticaBold);
    page.text(width - 300, 70, 28, number, 0, Font::HelveticaBold);
}

// A hexagon with flat sides left and right around (x, y), drawn as one closed path or as six
// loose strokes, as CAD programs write them.
void hexagon(PageBuilder& page, double x, double y, double half, bool loose) {
    std::vector<Point> corners;
    for (int k = 0; k < 6; ++k) {
        const double angle = std::numbers::pi / 6 + k * std::numbers::pi / 3;
        corners.push_back({x + half * std::cos(angle), y + half * std::sin(angle)});
    }
    if (!loose) {
        page.polyline(corners, true);
        return;
    }
    for (int k = 0; k < 6; ++k)
        page.line(corners[k], corners[(k + 1) % 6]);
}

// The turned schedule: a title band, a header band whose mark cell reads TYPE over MARK, an
// empty band, then one band per row with up to two lines in a cell; every cell ruled on its
// own, as Revit prints them.
struct ScheduleRow {
    std::array<const char*, 2> mark; // a wrapped mark's second line in [1]
    const char* width;
    const char* height;
    int count;
    std::array<const char*, 2> remarks;
};

DrawnCountsTruth::Row truthOf(const ScheduleRow& r) {
    return {std::string(r.mark[0]) + (r.mark[1] ? r.mark[1] : ""), r.count};
}

void turnedSchedule(PdfBuilder& builder, DrawnCountsTruth& truth) {
    // Stored portrait and turned for display: the sheet is drawn in its displayed coordinates
    // under a quarter turn, so its text reads across the displayed sheet at a page angle of 90.
    PageBuilder& page = builder.addPage({kA1High, kA1Wide, 90});
    page.raw("q 0 1 -1 0 " + std::to_string(static_cast<int>(kA1High)) + " 0 cm\n");
    const std::vector<ScheduleRow> rows = {
        {{"AW1", nullptr}, "2'-4\"", "4'-0\"", 3, {"CASEMENT,", "EGRESS"}},
        {{"AW2", nullptr}, "3'-0\"", "4'-0\"", 2, {"CASEMENT", nullptr}},
        {{"CX15", nullptr}, "2'-8\"", "5'-0\"", 4, {"FIXED LITE,", "TEMPERED"}},
        {{"TW207", "2"}, "2'-1\"", "7'-5\"", 2, {"DOUBLE HUNG", nullptr}},
        {{"AN3", nullptr}, "2'-4\"", "1'-8\"", 1, {"AWNING", nullptr}},
    };
    const std::array<double, 6> edges = {300, 380, 470, 560, 620, 820};
    const double titleTop = 1400, headerTop = 1370, headerBottom = 1340, gapBottom = 1330;
    const double rowHeight = 26;
    page.lineWidth(0.5);
    auto across = [&](double y) { page.line({edges.front(), y}, {edges.back(), y}); };
    auto columnRules = [&](double bottom, double top) {
        for (double x : edges)
            page.line({x, bottom}, {x, top});
    };
    across(titleTop);
    page.line({edges.front(), headerTop}, {edges.front(), titleTop});
    page.line({edges.back(), headerTop}, {edges.back(), titleTop});
    centred(page, (edges.front() + edges.back()) / 2, titleTop - 20, 12, "WINDOW SCHEDULE");
    across(headerTop);
    columnRules(headerBottom, headerTop);
    across(headerBottom);
    page.text(edges[0] + 4, headerTop - 12, kCell, "TYPE");
    page.text(edges[0] + 4, headerTop - 24, kCell, "MARK");
    const std::array<const char*, 4> headers = {"WIDTH", "HEIGHT", "COUNT", "REMARKS"};
    for (std::size_t c = 0; c < headers.size(); ++c)
        page.text(edges[c + 1] + 4, headerTop - 24, kCell, headers[c]);
    across(gapBottom);
    double top = gapBottom;
    for (const ScheduleRow& r : rows) {
        const double bottom = top - rowHeight;
        columnRules(bottom, top);
        across(bottom);
        const double first = top - 11, second = top - 22;
        page.text(edges[0] + 4, first, kCell, r.mark[0]);
        if (r.mark[1]) page.text(edges[0] + 4, second, kCell, r.mark[1]);
        page.text(edges[1] + 4, first, kCell, r.width);
        page.text(edges[2] + 4, first, kCell, r.height);
        page.text(edges[3] + 4, first, kCell, std::to_string(r.count));
        page.text(edges[4] + 4, first, kCell, r.remarks[0]);
        if (r.remarks[1]) page.text(edges[4] + 4, second, kCell, r.remarks[1]);
        truth.turnedSchedule.push_back(truthOf(r));
        top = bottom;
    }
    titleBlock(page, kA1Wide, "WINDOW SCHEDULE", "A-601");
    page.raw("Q\n");
}

// Windows along the walls of one long room, each tagged below it.
void shapedTagPlan(PdfBuilder& builder, DrawnCountsTruth& truth) {
    PageBuilder& page = builder.addPage({kWide, kHigh});
    page.lineWidth(2);
    page.rect(200, 400, 1800, 900);
    page.lineWidth(0.5);
    double x = 260;
    auto window = [&](double at) { page.rect(at - 20, 1296, 40, 8); };
    auto tagText = [&](double at, const std::string& mark) { centred(page, at, 1262, kTag, mark); };
    for (int i = 0; i < 3; ++i, x += 110) { // AW1: closed hexagons
        window(x);
        hexagon(page, x, 1264.5, 13, false);
        tagText(x, "AW1");
    }
    for (int i = 0; i < 2; ++i, x += 110) { // AW2: circles
        window(x);
        page.circle({x, 1264.5}, 12);
        tagText(x, "AW2");
    }
    for (int i = 0; i < 2; ++i, x += 110) { // CX15: hexagons of loose strokes
        window(x);
        hexagon(page, x, 1264.5, 13, true);
        tagText(x, "CX15");
    }
    window(x); // CX15: a diamond
    page.polyline({{x, 1252}, {x + 20, 1264.5}, {x, 1277}, {x - 20, 1264.5}}, true);
    tagText(x, "CX15");
    x += 110;
    window(x); // CX15: a box
    page.rect(x - 18, 1256, 36, 17);
    tagText(x, "CX15");
    x += 110;
    // TW2072: two tags written as one line of text, each in its own hexagon, narrower than
    // its mark.
    const std::string pair = "TW2072     TW2072";
    const double start = x - 15;
    page.text(start, 1262, kTag, pair);
    const double word = textWidth(Font::Helvetica, "TW2072", kTag);
    const double second = start + textWidth(Font::Helvetica, "TW2072     ", kTag);
    for (double left : {start, second}) {
        window(left + word / 2);
        hexagon(page, left + word / 2, 1264.5, 13, false);
    }
    x += 160;
    window(x); // AN3: written beside its window, no shape around it
    page.text(x + 26, 1290, kTag, "AN3");
    // A keynote: a bare number in a hexagon is not a window tag.
    hexagon(page, 900, 800, 9, false);
    centred(page, 900, 797.5, kTag, "12");
    page.text(920, 797.5, kTag, "SEALANT AT ALL WINDOW HEADS");
    truth.shapedTags = {{"AW1", 3}, {"AW2", 2}, {"CX15", 4}, {"TW2072", 2}};
    truth.untaggedMark = "AN3";
    titleBlock(page, kWide, "FIRST FLOOR PLAN", "A-101");
}

// A window schedule read by its text lines alone, its mark column captioned ROOM over NO.
void roomKeyedSchedule(PdfBuilder& builder, DrawnCountsTruth& truth) {
    PageBuilder& page = builder.addPage({kWide, kHigh});
    page.text(200, 1500, 12, "WINDOW SCHEDULE", 0, Font::HelveticaBold);
    page.text(200, 1480, kCell, "ROOM");
    const std::array<const char*, 4> headers = {"NO.", "SIZE", "TYPE", "QTY"};
    for (std::size_t c = 0; c < headers.size(); ++c)
        page.text(200 + 100 * static_cast<double>(c), 1470, kCell, headers[c]);
    const std::array<std::array<const char*, 4>, 3> rows = {{
        {"101", "3'-0\" x 4'-0\"", "CASEMENT", "2"},
        {"102", "2'-6\" x 4'-0\"", "CASEMENT", "1"},
        {"103", "3'-0\" x 5'-0\"", "FIXED", "3"},
    }};
    double y = 1455;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            page.text(200 + 100 * static_cast<double>(c), y, kCell, row[c]);
        truth.roomKeys.push_back(row[0]);
        y -= 15;
    }
    titleBlock(page, kWide, "WINDOW SCHEDULE", "A-602");
}

// Rooms labelled by name over a boxed number, the numbers the room-keyed schedule lists.
void roomLabelPlan(PdfBuilder& builder, const DrawnCountsTruth& truth) {
    PageBuilder& page = builder.addPage({kWide, kHigh});
    const std::array<const char*, 3> names = {"BEDROOM", "BATH", "LIVING"};
    page.lineWidth(2);
    for (std::size_t i = 0; i < truth.roomKeys.size(); ++i) {
        const double x = 200 + 500 * static_cast<double>(i);
        page.rect(x, 500, 480, 600);
        page.lineWidth(0.5);
        centred(page, x + 240, 812, 10, names[i]);
        page.rect(x + 222, 794, 36, 14);
        centred(page, x + 240, 797.5, 8, truth.roomKeys[i]);
        page.lineWidth(2);
    }
    titleBlock(page, kWide, "SECOND FLOOR PLAN", "A-102");
}

} // namespace

DrawnCountsTruth addDrawnCountSheets(PdfBuilder& builder) {
    DrawnCountsTruth truth;
    turnedSchedule(builder, truth);
    shapedTagPlan(builder, truth);
    roomKeyedSchedule(builder, truth);
    roomLabelPlan(builder, truth);
    return truth;
}

} // namespace planset
