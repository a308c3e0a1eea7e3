#include "detect/schedule_tables.hpp"

#include <vector>

#include "common/regex.hpp"
#include "common/text.hpp"

namespace tessary {

namespace {

struct ColumnRule {
    Regex header;
    std::string name;
};

const std::vector<ColumnRule>& columnRules() {
    static const std::vector<ColumnRule> rules = [] {
        std::vector<ColumnRule> r;
        auto add = [&r](const char* pattern, const char* name) {
            r.push_back(ColumnRule{Regex(pattern, "i"), name});
        };
        add(R"(^(MARK|TAG|NO\.?|NUMBER|ID|SYMBOL|OPENING|WINDOW|DOOR|STR(UCTURE)?\.?)$)", "mark");
        add(R"(^(WIDTH|W|WD\.?)$)", "width");
        add(R"(^(HEIGHT|H|HT\.?)$)", "height");
        add(R"(^(SIZE|DIMENSIONS?|ROUGH OPENING|R\.?O\.?|FRAME SIZE|UNIT SIZE)$)", "size");
        add(R"(^(QTY\.?|QUANTITY|COUNT|NO\.? REQ\.?|EA\.?)$)", "qty");
        add(R"(^(GLAZING|GLASS|GLAZ\.?|GLASS TYPE)$)", "glazing");
        add(R"(^(TYPE|STYLE|OPERATION)$)", "type");
        add(R"(^(MATERIAL|FRAME|FINISH|FRAME MATERIAL)$)", "material");
        add(R"(^(MANUFACTURER|MFR\.?|MFG\.?|PRODUCT)$)", "mfr");
        add(R"(^(REMARKS|NOTES?|COMMENTS)$)", "remarks");
        add(R"(^(DESCRIPTION|DESC\.?|LOCATION|ROOM)$)", "description");
        add(R"(^(RIM|RIM ELEV\.?|TOP|GRATE)$)", "rim");
        add(R"(^(INV\.?|INVERT)$)", "invert");
        return r;
    }();
    return rules;
}

} // namespace

bool isScheduleTitle(std::string_view text) {
    static const Regex title(
        R"(\b(WINDOW|DOOR|OPENING|STOREFRONT|GLAZING|GLASS|STRUCTURE|DRAINAGE|INLET|SIGN|SIGNAGE|PRODUCT APPROVAL|WINDOW AND DOOR|DOOR AND WINDOW)\b.*\bSCHEDULE\b|\bSCHEDULE OF (WINDOWS|DOORS|OPENINGS|STRUCTURES)\b)",
        "i");
    return title.test(text);
}

std::string scheduleColumnName(std::string_view headerCell) {
    std::string cell = trim(headerCell);
    for (const ColumnRule& rule : columnRules())
        if (rule.header.test(cell)) return rule.name;
    return toLower(cell);
}

bool isMarkHeader(std::string_view headerCell) {
    return columnRules().front().header.test(trim(headerCell));
}

bool isScheduleRowMark(std::string_view cell) {
    static const Regex mark(R"(^([A-Z]{0,4}-?\d{1,4}[A-Z]?|[A-Z]{1,2})$)", "i");
    return mark.test(trim(cell));
}

} // namespace tessary
