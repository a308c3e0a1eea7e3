/*
 * Decides by regular expression whether a text is a schedule title, a column heading or a row's
 * mark. Headings are reduced to short column names such as "mark", "qty" and "width", so that
 * readers can look cells up without knowing the wording on the sheet. scheduleColumnName uses an
 * ordered rule list, and isMarkHeader relies on the first rule of that list. tableColumn tries
 * room numbers, explicit mark headings and other languages before falling back on the same list.
 */
#include "detect/schedule_tables.hpp"

#include <vector>

#include "common/regex.hpp"
#include "common/text.hpp"
#include "detect/tag_rules.hpp"

namespace tessary {

namespace {

struct ColumnRule {
    Regex header;
    std::string name;
};

// Built once, on first use. The first matching rule gives the name, and the mark rule must stay at
// the front for isMarkHeader.
const std::vector<ColumnRule>& columnRules() {
    static const std::vector<ColumnRule> rules = [] {
        std::vector<ColumnRule> r;
        auto add = [&r](const char* pattern, const char* name) {
            r.push_back(ColumnRule{Regex(pattern, "i"), name});
        };
        // The patterns cover the whole heading, so "NO." is a mark while "NO. REQ." passes on to
        // the qty rule.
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

// Needs a subject word before SCHEDULE, as in "WINDOW SCHEDULE", or the form "SCHEDULE OF DOORS".
// The word SCHEDULE alone is not enough.
bool isScheduleTitle(std::string_view text) {
    static const Regex title(
        R"(\b(WINDOW|DOOR|OPENING|STOREFRONT|GLAZING|GLASS|STRUCTURE|DRAINAGE|INLET|SIGN|SIGNAGE|PRODUCT APPROVAL|WINDOW AND DOOR|DOOR AND WINDOW)\b.*\bSCHEDULE\b|\bSCHEDULE OF (WINDOWS|DOORS|OPENINGS|STRUCTURES)\b)",
        "i");
    return title.test(text);
}

// A heading no rule knows keeps its own text in lower case, so its cells still get a column.
std::string scheduleColumnName(std::string_view headerCell) {
    std::string cell = trim(headerCell);
    for (const ColumnRule& rule : columnRules())
        if (rule.header.test(cell)) return rule.name;
    return toLower(cell);
}

bool isMarkHeader(std::string_view headerCell) {
    return columnRules().front().header.test(trim(headerCell));
}

// Accepts up to four letters, an optional hyphen, one to four digits and an optional letter, or
// else one or two letters alone: "W-12A" and "B" pass, "TOTAL" does not.
bool isScheduleRowMark(std::string_view cell) {
    static const Regex mark(R"(^([A-Z]{0,4}-?\d{1,4}[A-Z]?|[A-Z]{1,2})$)", "i");
    return mark.test(trim(cell));
}

bool namesRoom(std::string_view text) {
    // The lookahead replaces a closing \b, which would fail after the full stop in "RM. 12"; it
    // still turns down "ROOMS".
    static const Regex room(R"(\b(ROOM|RM\.?|RAUM|HABITACI[OÓ]N|LOCAL|RUM|V[ÆA]RELSE)(?![\p{L}]))", "i");
    return room.test(text);
}

// Returns a column name with a rank for how surely it is the mark: 2 for an explicit heading such
// as "DOOR NO.", 1 for a general one such as "NO.", 0 for other columns. The room test comes
// first, so that "From Room: Number" becomes "room" and not a mark.
TableColumn tableColumn(std::string_view headerCell) {
    // A caption and its value on two lines read as one ("From Room:" over "Number").
    const std::string cell = squish(headerCell);
    static const Regex number(R"((NUMBER|NUM\.?|NO\.?|NR\.?|N[º°]\.?|#)$)", "i");
    if (namesRoom(cell) && number.test(cell)) return {"room", 0};
    static const Regex markWord(
        R"(^((TYPE|WINDOW|DOOR|OPENING|WIN\.?|DR\.?)\s+)?(MARK|TAG)$|^SYMBOL$|^(WINDOW|DOOR|OPENING)\s+(NO\.?|NUMBER|TYPE|#)$|^TYPE\s+(NO\.?|#)$|)"
        R"(^(POS\.?|POSITION|KENNZEICHEN|MARCA|CLAVE|REP[ÈE]RE|REP\.|BETEGNELSE|TYPENR\.?)$)",
        "i");
    if (markWord.test(cell)) return {"mark", 2};
    // Maps headings in other languages to the same names that columnRules gives.
    static const std::vector<std::pair<Regex, const char*>> foreign = [] {
        std::vector<std::pair<Regex, const char*>> f;
        auto add = [&f](const char* pattern, const char* name) {
            f.emplace_back(Regex(pattern, "i"), name);
        };
        add(R"(^(NR\.?|N[º°]\.?|NUMMER|N[ÚU]MERO|NUM\.?)$)", "mark");
        add(R"(^(ANZAHL|STK\.?|ST[ÜU]CK|MENGE|CANT\.?|CANTIDAD|ANTAL|STK|QT[ÉE]|NOMBRE|AANTAL|PCS\.?|UNITS)$)",
            "qty");
        add(R"(^(GR[ÖO](SS|ß)E|MA(SS|ß)E?|ABMESSUNGEN?|TAMA[ÑN]O|DIMENSI[OÓ]N(ES)?|ST[ØO]RRELSE|M[ÅA]L|AFMETINGEN?|DIM\.?)$)",
            "size");
        add(R"(^(BREITE|ANCHO|BREDDE|LARGEUR|B)$)", "width");
        add(R"(^(H[ÖO]HE|ALTO|ALTURA|H[ØO]JDE|HAUTEUR)$)", "height");
        add(R"(^(TYP|TIPO)$)", "type");
        add(R"(^(BESCHREIBUNG|DESCRIPCI[OÓ]N|BESKRIVELSE|OMSCHRIJVING)$)", "description");
        return f;
    }();
    for (const auto& [pattern, name] : foreign)
        if (pattern.test(cell)) return {name, std::string_view(name) == "mark" ? 1 : 0};
    std::string name = scheduleColumnName(cell);
    return {name, name == "mark" ? 1 : 0};
}

// Returns the normalized mark, or an empty string when it cannot be a key. A key has at most
// twelve characters with a digit among them, or is just one or two letters.
std::string tableRowKey(std::string_view cell) {
    static const Regex key(R"(^(?=.*\d)[A-Z0-9][A-Z0-9./-]{0,11}$|^[A-Z]{1,2}$)");
    std::string k = normalizeMark(cell);
    return key.test(k) ? k : std::string();
}

} // namespace tessary
