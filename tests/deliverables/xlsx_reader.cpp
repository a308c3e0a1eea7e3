/*
 * Unpacks the bytes of an .xlsx workbook into a temporary folder and reads its XML parts with
 * regular expressions. The constructor does the shared work once: it runs unzip, then loads the
 * shared strings, one resolved look per cell style, and the workbook and relationship parts. Each
 * call to sheet() follows a sheet name to its part and resolves the cells against those two lists
 * by position, so both must hold every entry in file order. The returned sheet owns copies of what
 * it needs and stays usable after the reader and its folder are gone.
 */
#include "xlsx_reader.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/regex.hpp"

namespace tessary::testing {

namespace {

// Each pattern is compiled once; the reader asks for the same few again and again.
const Regex& compiled(const std::string& pattern, std::string_view flags = "") {
    static std::map<std::string, Regex> cache;
    auto found = cache.find(pattern);
    // Adding to a std::map never moves its existing entries, so references returned earlier stay
    // valid as the cache grows.
    if (found == cache.end()) found = cache.emplace(pattern, Regex(pattern, flags)).first;
    return found->second;
}

std::string attr(std::string_view tag, const std::string& name) {
    // The word boundary stops a short name from matching the tail of a longer one: without it,
    // asking for "ht" in `customHeight="1" ht="30"` would give 1 instead of 30.
    const Regex& pattern = compiled("\\b" + name + "=\"([^\"]*)\"");
    auto m = pattern.search(tag);
    return m ? decodeXml(std::string(m->group(1))) : std::string();
}

// Bodies of every `<element ...>…</element>` or `<element .../>` (attributes and content).
struct Element {
    std::string attributes;
    std::string content;
};

std::vector<Element> elements(std::string_view xml, const std::string& name) {
    // After the name only whitespace, "/>" or ">" may follow, so "c" does not pick up "<col ...>"
    // and "font" does not pick up "<fonts>". Content ends at the first closing tag of that name,
    // which suits elements that do not nest inside their own kind.
    const Regex& pattern = compiled("<" + name + "(\\s[^>]*?)?(?:/>|>(.*?)</" + name + ">)", "s");
    std::vector<Element> out;
    for (const Match& m : pattern.searchAll(xml))
        out.push_back({std::string(m.group(1)), std::string(m.group(2))});
    return out;
}

// A missing section and an empty one both give an empty string, so callers that list the elements
// inside it simply find none.
std::string section(std::string_view xml, const std::string& name) {
    auto found = elements(xml, name);
    return found.empty() ? std::string() : found.front().content;
}

// Column letters and row number of a reference such as "AB12".
std::pair<std::string, int> splitRef(const std::string& ref) {
    std::size_t i = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z')
        ++i;
    // For "AB12" the loop stops at i = 2, giving "AB" and 12. A reference with no digits after its
    // capitals makes stoi throw.
    return {ref.substr(0, i), std::stoi(ref.substr(i))};
}

// An id without a case here still gives distinct text, e.g. 9 becomes "builtin 9", so a comparison
// shows which id was used.
std::string builtInFormat(int id) {
    switch (id) {
    case 0:
        return "General";
    case 1:
        return "0";
    case 2:
        return "0.00";
    case 3:
        return "#,##0";
    case 4:
        return "#,##0.00";
    default:
        return "builtin " + std::to_string(id);
    }
}

} // namespace

std::string decodeXml(const std::string& text) {
    // One pattern covers all the entities so that the text is decoded in a single pass: "&amp;lt;"
    // becomes "&lt;" and is not decoded again to "<".
    static const Regex entity("&(amp|lt|gt|quot|apos);");
    return entity.replaceAll(text, [](const Match& m) -> std::string {
        const std::string_view e = m.group(1);
        if (e == "amp") return "&";
        if (e == "lt") return "<";
        if (e == "gt") return ">";
        if (e == "quot") return "\"";
        return "'";
    });
}

const XlsxCell* XlsxSheet::cell(const std::string& ref) const {
    auto found = cells.find(ref);
    return found == cells.end() ? nullptr : &found->second;
}

std::string XlsxSheet::text(const std::string& ref) const {
    const XlsxCell* c = cell(ref);
    return c == nullptr || c->type == "blank" ? std::string() : c->value;
}

std::string XlsxSheet::attribute(const std::string& element, const std::string& attribute) const {
    auto found = elements(xml, element);
    return found.empty() ? std::string() : attr(found.front().attributes, attribute);
}

std::string XlsxSheet::elementText(const std::string& element) const {
    return decodeXml(section(xml, element));
}

std::vector<int> XlsxSheet::rows() const {
    std::vector<int> out;
    for (const auto& [ref, cell] : cells) {
        const int row = splitRef(ref).second;
        if (std::find(out.begin(), out.end(), row) == out.end()) out.push_back(row);
    }
    // The map orders references as text, with "A10" before "A2", so the rows come out of the loop
    // unsorted.
    std::sort(out.begin(), out.end());
    return out;
}

XlsxReader::XlsxReader(const std::vector<std::uint8_t>& bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "xlsx-reader-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so after this call the string holds the name of
    // the new folder.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder");
    dir_ = pattern;
    const std::string package = dir_ + "/book.xlsx";
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // package is complete on disk before unzip opens it.
    std::ofstream(package, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::string command = "unzip -q -o '" + package + "' -d '" + dir_ + "/parts'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("unzip failed: " + command);

    for (const Element& si : elements(part("xl/sharedStrings.xml"), "si")) {
        std::string text;
        for (const Element& t : elements(si.content, "t"))
            text += decodeXml(t.content);
        // An entry is added even when its text is empty, because cells refer to shared strings by
        // position. Formatted text split into several runs is joined into one string first.
        sharedStrings_.push_back(text);
    }
    const std::string styles = part("xl/styles.xml");
    // The position in looks_ equals the position of the xf in cellXfs, which is the number a cell
    // carries in its "s" attribute.
    for (std::size_t i = 0; i < elements(section(styles, "cellXfs"), "xf").size(); ++i)
        looks_.push_back(look(styles, i));
    workbook_ = part("xl/workbook.xml");
    relations_ = part("xl/_rels/workbook.xml.rels");
}

XlsxReader::~XlsxReader() {
    std::filesystem::remove_all(dir_);
}

// A file that cannot be opened reads as empty text. The constructor relies on this: a workbook
// without shared strings just leaves that list empty.
std::string XlsxReader::part(const std::string& name) const {
    std::ifstream in(dir_ + "/parts/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> XlsxReader::sheetNames() const {
    std::vector<std::string> names;
    for (const Element& s : elements(workbook_, "sheet"))
        names.push_back(attr(s.attributes, "name"));
    return names;
}

// Follows the ids of one xf into the fonts, fills and borders, where each id is a zero-based
// position. An id past the end of its list throws from at().
CellLook XlsxReader::look(const std::string& styles, std::size_t styleIndex) {
    const auto xfs = elements(section(styles, "cellXfs"), "xf");
    const auto fonts = elements(section(styles, "fonts"), "font");
    const auto fills = elements(section(styles, "fills"), "fill");
    const auto borders = elements(section(styles, "borders"), "border");
    std::map<int, std::string> customFormats;
    for (const Element& f : elements(section(styles, "numFmts"), "numFmt"))
        customFormats[std::stoi(attr(f.attributes, "numFmtId"))] = attr(f.attributes, "formatCode");

    CellLook look;
    const Element& xf = xfs.at(styleIndex);
    const int formatId = std::stoi(attr(xf.attributes, "numFmtId"));
    // Formats defined by the workbook win over the built-in table, which is asked only when the id
    // has no entry in numFmts.
    look.numFormat =
        customFormats.count(formatId) ? customFormats[formatId] : builtInFormat(formatId);

    const Element& font = fonts.at(std::stoul(attr(xf.attributes, "fontId")));
    look.bold = !elements(font.content, "b").empty();
    look.italic = !elements(font.content, "i").empty();
    look.fontSize = std::stod(attr(elements(font.content, "sz").front().attributes, "val"));
    look.fontName = attr(elements(font.content, "name").front().attributes, "val");
    auto color = elements(font.content, "color");
    if (!color.empty()) look.fontColor = attr(color.front().attributes, "rgb");

    const Element& fill = fills.at(std::stoul(attr(xf.attributes, "fillId")));
    auto pattern = elements(fill.content, "patternFill");
    look.fillPattern = pattern.empty() ? "none" : attr(pattern.front().attributes, "patternType");
    auto fg = elements(fill.content, "fgColor");
    if (!fg.empty()) look.fillColor = attr(fg.front().attributes, "rgb");

    const Element& border = borders.at(std::stoul(attr(xf.attributes, "borderId")));
    auto bottom = elements(border.content, "bottom");
    if (!bottom.empty()) {
        look.bottomBorder = attr(bottom.front().attributes, "style");
        auto bottomColor = elements(bottom.front().content, "color");
        if (!bottomColor.empty())
            look.bottomBorderColor = attr(bottomColor.front().attributes, "rgb");
    }

    auto alignment = elements(xf.content, "alignment");
    if (!alignment.empty()) {
        look.verticalAlign = attr(alignment.front().attributes, "vertical");
        look.wrap = attr(alignment.front().attributes, "wrapText") == "1";
    }
    return look;
}

// The name leads to a relationship id in the workbook part, and that id to a target path relative
// to xl/. Names are compared after decoding, so a sheet stored as "A &amp; B" is asked for as "A &
// B".
XlsxSheet XlsxReader::sheet(const std::string& name) const {
    std::string relation;
    for (const Element& s : elements(workbook_, "sheet"))
        if (attr(s.attributes, "name") == name) relation = attr(s.attributes, "r:id");
    std::string target;
    for (const Element& r : elements(relations_, "Relationship"))
        if (attr(r.attributes, "Id") == relation) target = attr(r.attributes, "Target");
    if (target.empty()) throw std::runtime_error("no worksheet named " + name);

    XlsxSheet sheet;
    sheet.name = name;
    sheet.xml = part("xl/" + target);
    for (const Element& c : elements(section(sheet.xml, "sheetData"), "c")) {
        XlsxCell cell;
        const std::string style = attr(c.attributes, "s");
        // A cell without a style attribute uses the first style, not the defaults of CellLook.
        cell.styleIndex = style.empty() ? 0 : std::stoi(style);
        cell.look = looks_.at(static_cast<std::size_t>(cell.styleIndex));
        auto v = elements(c.content, "v");
        // Inline text has to be tested before the check for a missing value, since it sits in "t"
        // elements and would otherwise be taken for a blank cell.
        if (attr(c.attributes, "t") == "inlineStr") {
            cell.type = "s";
            for (const Element& t : elements(c.content, "t"))
                cell.value += decodeXml(t.content);
        } else if (v.empty()) {
            cell.type = "blank";
        } else if (attr(c.attributes, "t") == "s") {
            cell.type = "s";
            cell.value = sharedStrings_.at(std::stoul(v.front().content));
        } else {
            cell.type = "n";
            cell.value = v.front().content;
        }
        sheet.cells[attr(c.attributes, "r")] = cell;
    }
    for (const Element& m : elements(sheet.xml, "mergeCell"))
        sheet.merges.push_back(attr(m.attributes, "ref"));
    for (const Element& col : elements(sheet.xml, "col")) {
        const double width = std::stod(attr(col.attributes, "width"));
        // One col element can cover a range: min 2 and max 4 set the same width for columns 2, 3
        // and 4.
        for (int i = std::stoi(attr(col.attributes, "min"));
             i <= std::stoi(attr(col.attributes, "max")); ++i)
            sheet.columnWidths[i] = width;
    }
    for (const Element& row : elements(sheet.xml, "row"))
        if (attr(row.attributes, "customHeight") == "1")
            sheet.rowHeights[std::stoi(attr(row.attributes, "r"))] =
                std::stod(attr(row.attributes, "ht"));
    return sheet;
}

} // namespace tessary::testing
