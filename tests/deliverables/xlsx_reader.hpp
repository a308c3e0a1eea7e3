// Reads a workbook back the way a spreadsheet program sees it: the parts of the .xlsx package
// (unpacked with `unzip`), cells with their resolved text and look, and the sheet settings.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessary::testing {

struct CellLook {
    std::string numFormat = "General";
    std::string fontName = "Calibri";
    double fontSize = 11;
    bool bold = false;
    bool italic = false;
    std::string fontColor;         // ARGB, empty when none
    std::string fillPattern;       // "none" by default
    std::string fillColor;         // ARGB of a solid fill
    std::string bottomBorder;      // style name, empty when none
    std::string bottomBorderColor; // ARGB
    std::string verticalAlign;     // empty when the default
    bool wrap = false;
};

struct XlsxCell {
    std::string type;  // "s" (text, shared or inline), "n" (number) or "blank"
    std::string value; // the text, or the number as written in the file
    int styleIndex = 0;
    CellLook look;
};

struct XlsxSheet {
    std::string name;
    std::string xml;
    std::map<std::string, XlsxCell> cells; // by reference, e.g. "A5"
    std::vector<std::string> merges;       // e.g. "A1:L1"
    std::map<int, double> columnWidths;    // by column number from 1
    std::map<int, double> rowHeights;      // by row number from 1, custom heights only

    const XlsxCell* cell(const std::string& ref) const;
    // Text of a cell; empty for a blank or missing cell.
    std::string text(const std::string& ref) const;
    // The value of attribute `attribute` of the first element `element`; empty when absent.
    std::string attribute(const std::string& element, const std::string& attribute) const;
    // Text content of the first element `element`, entities decoded.
    std::string elementText(const std::string& element) const;
    // Row numbers (from 1) that have any cell.
    std::vector<int> rows() const;
};

class XlsxReader {
public:
    explicit XlsxReader(const std::vector<std::uint8_t>& bytes);
    ~XlsxReader();
    XlsxReader(const XlsxReader&) = delete;
    XlsxReader& operator=(const XlsxReader&) = delete;

    // The raw text of one part, e.g. "docProps/core.xml"; empty when the package lacks it.
    std::string part(const std::string& name) const;
    std::vector<std::string> sheetNames() const;
    XlsxSheet sheet(const std::string& name) const;

private:
    static CellLook look(const std::string& styles, std::size_t styleIndex);

    std::string dir_;
    std::vector<std::string> sharedStrings_;
    std::vector<CellLook> looks_;
    std::string workbook_;
    std::string relations_;
};

std::string decodeXml(const std::string& text);

} // namespace tessary::testing
