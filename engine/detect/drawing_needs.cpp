// Which pages' drawings detection should read: found from the text alone, cheaply, so that a
// set whose text says everything costs one pass over its lines and no drawing at all.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_set>

#include "common/text.hpp"
#include "detect/drawn_readings.hpp"
#include "detect/drawn_tables.hpp"
#include "detect/reading_frame.hpp"
#include "detect/schedule_tables.hpp"
#include "detect/tag_rules.hpp"
#include "detect/tag_words.hpp"

namespace tessary {

namespace {

constexpr std::size_t kMaxTitleLength = 60;
constexpr std::size_t kMaxHeaderCell = 20;
constexpr double kSameBaseline = 0.45; // in text sizes
constexpr int kDescribingNeighbours = 2;
// Rows without a mark between a table's rows, per row read, that show its rows span two lines
// or wrap their marks. A stray line at a row's height skips one now and then.
constexpr double kSkippedShare = 1.0 / 3;

// A text table read short: no rows, many rows without a mark between its rows, or room
// numbers taken for marks.
bool readShort(const TextTable& table) {
    return table.rows.empty() || table.keyedByRoom ||
           table.skippedBetween >= kSkippedShare * static_cast<double>(table.rows.size());
}

// Header cells that name a table's key outright; any other key word needs its title.
bool namesKeyOutright(const std::string& text) {
    static const std::unordered_set<std::string> words{
        "MARK",     "TYPE MARK",   "TAG",    "SYMBOL",     "NO.",      "NO",          "NUMBER",
        "ROOM NO.", "ROOM NUMBER", "ROOM #", "WINDOW NO.", "DOOR NO.", "WINDOW MARK", "DOOR MARK",
        "POS.",     "POS",         "NR.",    "MARCA",      "REPÈRE"};
    // Most short lines of a sheet are none of these and are told so without a copy.
    static constexpr std::string_view firsts = "MTSNRWDPmtsnrwdp";
    const std::size_t start = text.find_first_not_of(' ');
    return text.size() <= kMaxHeaderCell && start != std::string::npos &&
           firsts.find(text[start]) != std::string_view::npos &&
           words.count(toUpper(trim(text))) > 0;
}

// A schedule title on a turned sheet, which the text rules read only on level pages, or a
// header row with no title over it that names a key and sizes, types or counts beside it.
bool holdsUnreadTable(const PageModel& page, const std::vector<TextTable>& tables) {
    const ReadingFrame frame(page.rotate);
    std::set<const TextLine*> readHeaders;
    for (const TextTable& t : tables)
        readHeaders.insert(t.header.begin(), t.header.end());
    for (const TextLine& line : page.lines) {
        if (!frame.reads(line)) continue;
        if (frame.angle() != 0 && codePointLength(line.text) < kMaxTitleLength &&
            isScheduleTitle(line.text))
            return true;
        if (readHeaders.count(&line) || !namesKeyOutright(line.text)) continue;
        double x, y;
        frame.map(line.x, line.y, x, y);
        int describing = 0;
        for (const TextLine& other : page.lines) {
            if (&other == &line || !frame.reads(other) ||
                codePointLength(other.text) > kMaxHeaderCell)
                continue;
            double ox, oy;
            frame.map(other.x, other.y, ox, oy);
            if (std::fabs(oy - y) >= kSameBaseline * line.size) continue;
            const std::string name = tableColumn(other.text).name;
            describing += name == "size" || name == "width" || name == "height" || name == "qty" ||
                          name == "type";
        }
        if (describing >= kDescribingNeighbours) return true;
    }
    return false;
}

// From the header to the last row read, rows passed over between them included.
Box areaOf(const TextTable& table) {
    Box box{table.rows.front().loc.x0, table.rows.front().loc.y0, table.rows.front().loc.x1,
            table.rows.front().loc.y1};
    auto add = [&box](double x0, double y0, double x1, double y1) {
        box = {std::min(box.x0, x0), std::min(box.y0, y0), std::max(box.x1, x1),
               std::max(box.y1, y1)};
    };
    for (const ScheduleRow& row : table.rows)
        add(row.loc.x0, row.loc.y0, row.loc.x1, row.loc.y1);
    for (const TextLine* line : table.header)
        add(line->x0, line->y0, line->x1, line->y1);
    return box;
}

bool inAny(const std::vector<Box>& areas, const TextLine& line) {
    const double cx = (line.x0 + line.x1) / 2, cy = (line.y0 + line.y1) / 2;
    for (const Box& a : areas)
        if (cx >= a.x0 && cx <= a.x1 && cy >= a.y0 && cy <= a.y1) return true;
    return false;
}

// The marks sought on the plans, with the lengths they come in, so that most words are
// passed over before they are copied.
class SoughtMarks {
public:
    void add(const std::string& mark) {
        marks_.insert(mark);
        shortest_ = std::min(shortest_, mark.size());
        longest_ = std::max(longest_, mark.size());
    }
    bool empty() const { return marks_.empty(); }

    // A word of the line, its punctuation stripped, is one of the marks; the line short enough
    // to be a tag.
    bool shownOn(const TextLine& line) const {
        const std::string& text = line.text;
        if (text.find_first_of("0123456789") == std::string::npos ||
            codePointLength(text) > kMaxTagLineLength)
            return false;
        std::vector<std::string> words = splitWords(text);
        if (words.size() > kMaxTagLineWords) return false;
        for (const std::string& word : words) {
            std::string mark = stripPunctuation(word);
            // Every mark sought starts with a letter and has a length among theirs.
            if (mark.size() < shortest_ || mark.size() > longest_ ||
                !std::isalpha(static_cast<unsigned char>(mark[0])))
                continue;
            if (marks_.count(toUpper(mark))) return true;
        }
        return false;
    }

private:
    std::set<std::string> marks_;
    std::size_t shortest_ = std::string::npos, longest_ = 0;
};

} // namespace

std::vector<int> pagesToDraw(const std::vector<PageModel>& pages, const PageDrawings& drawn) {
    std::set<int> wanted;
    SoughtMarks marks;
    std::vector<std::vector<Box>> schedulesOnPage(pages.size());
    // Only the marks of building schedules are sought in shapes (see shapedTagHits).
    auto keep = [&marks](const std::string& mark, std::string_view scheduleTitle) {
        if (isLetteredMark(mark) && !matchTagRule(mark) &&
            isBuildingCategory(scheduleKindRule(scheduleTitle).category))
            marks.add(mark);
    };
    const Sheet noSheet;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PageModel& page = pages[p];
        auto linesByOriginY = [&page](double lo, double hi, const std::function<bool(int)>& k) {
            std::vector<int> out;
            for (std::size_t i = 0; i < page.lines.size(); ++i)
                if (page.lines[i].y >= lo && page.lines[i].y <= hi && k(static_cast<int>(i)))
                    out.push_back(static_cast<int>(i));
            return out;
        };
        const std::vector<TextTable> tables = readTextTables(page, noSheet, linesByOriginY);
        const auto drawing = drawn.find(page.page);
        for (const TextTable& t : tables) {
            if (!t.rows.empty()) schedulesOnPage[p].push_back(areaOf(t));
            for (const ScheduleRow& row : t.rows)
                if (!row.keyedByRoom) keep(row.mark, t.title->text);
            if (drawing == drawn.end() && readShort(t)) wanted.insert(page.page);
        }
        if (drawing != drawn.end()) {
            for (const DrawnTable& table : readDrawnTables(page, drawing->second)) {
                schedulesOnPage[p].push_back(table.area);
                if (!table.keyedByRoom)
                    for (const DrawnTableRow& row : table.rows)
                        keep(row.key, table.title);
            }
        } else if (!wanted.count(page.page) && holdsUnreadTable(page, tables)) {
            wanted.insert(page.page);
        }
    }
    if (!marks.empty())
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const PageModel& page = pages[p];
            if (drawn.count(page.page) || wanted.count(page.page)) continue;
            for (const TextLine& line : page.lines)
                if (marks.shownOn(line) && !inAny(schedulesOnPage[p], line)) {
                    wanted.insert(page.page);
                    break;
                }
        }
    return {wanted.begin(), wanted.end()};
}

} // namespace tessary
