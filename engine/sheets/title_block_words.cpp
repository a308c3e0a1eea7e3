#include "sheets/title_block_words.hpp"

#include <algorithm>

#include "common/regex.hpp"
#include "common/text.hpp"

namespace tessary {

namespace {

// Each caption is matched at the start of the upper-cased line, followed by an optional
// colon, full stop or hash and the rest of the line.
struct CaptionPattern {
    TitleBlockFieldKind kind;
    Regex pattern;
};

const std::vector<CaptionPattern>& captionPatterns() {
    static const std::vector<CaptionPattern> patterns = [] {
        std::vector<CaptionPattern> p;
        const auto add = [&](TitleBlockFieldKind kind, const char* caption) {
            p.push_back({kind, Regex(std::string("^(") + caption + R"()(?![\p{L}\d])\s*[:.#]?\s*(.*)$)")});
        };
        // "SHEET" alone is a number caption, but not SHEET TITLE, SHEET SIZE, SHEET INDEX ….
        add(TitleBlockFieldKind::Number,
            R"(SHEET\s*(?:NO\.?|NUMBER|NUM\.?|NR\.?|ID|#)|SHT\.?\s*(?:NO\.?)?|)"
            R"((?:DWG|DRG|DRAWING)\.?\s*(?:NO\.?|NUMBER|NR\.?|#)|PLAN\s*(?:NO\.?|NR\.?|NUMBER|NUMMER)|)"
            R"(PLAN-NR\.?|PLANNR\.?|PLANNUMMER|BLATT\s*(?:NR\.?|NUMMER)?|BLATT-NR\.?|)"
            R"((?:N[°ºO]\.?\s*(?:DE\s+)?)?L[ÁA]MINA(?:\s*N[°ºO]\.?)?|HOJA(?:\s*N[°ºO]\.?)?|)"
            R"(PLANO\s*N[°ºO]\.?|N[°º]\.?\s*(?:DE\s+)?PLANO|)"
            R"(SHEET(?!\s*(?:TITLE|SIZE|INDEX|LIST|NAME|CONTENTS|NOTES|SET|OF\b|\d)))");
        add(TitleBlockFieldKind::Title,
            R"((?:SHEET|DRAWING|DWG\.?|DRG\.?|PLAN)\s*(?:TITLE|NAME)|TITLE|PLANINHALT|PLAN-INHALT|)"
            R"(PLANBEZEICHNUNG|INHALT|CONTENIDO|T[ÍI]TULO(?:\s+DE(?:\s+LA)?\s+(?:L[ÁA]MINA|PLANO|HOJA))?|)"
            R"(NOMBRE\s+DE(?:\s+LA)?\s+(?:L[ÁA]MINA|PLANO))");
        add(TitleBlockFieldKind::Scale, R"(SCALE|MA(?:SS|ß|ẞ)STAB|ESCALA|ESC\.)");
        add(TitleBlockFieldKind::Project,
            R"((?:PROJECT|PROJEKT)(?!\s*(?:NO\b|NO\.|NUMBER|NR\b|NR\.|NUMMER|#|MANAGER|ENGINEER|ARCHITECT|TEAM|DIRECTORY|LOCATION|ADDRESS|DATA|INFO))(?:\s*(?:NAME|TITLE|BEZEICHNUNG))?|)"
            R"(BAUVORHABEN|PROYECTO|OBRA|JOB\s*NAME)");
        return p;
    }();
    return patterns;
}

const Regex& sheetOfSheets() {
    static const Regex pattern(R"(^(?:SHEET|SHT\.?|BLATT|HOJA|L[ÁA]MINA)\s+(\S{1,8})\s+(?:OF|VON|DE)\s+\d{1,4}$)");
    return pattern;
}

// Whether the text's first word can open a caption: most lines of a sheet are passed over
// here, before any pattern runs.
bool mayOpenWithCaption(std::string_view text) {
    static const std::vector<std::string> firstWords = {
        "SHEET", "SHT", "DWG", "DRG", "DRAWING", "PLAN", "PLANNR", "PLANNUMMER", "PLANINHALT",
        "PLANBEZEICHNUNG", "PLANO", "BLATT", "N°", "Nº", "NO", "LÁMINA", "LAMINA", "HOJA",
        "TITLE", "INHALT", "CONTENIDO", "TÍTULO", "TITULO", "NOMBRE", "SCALE", "MASSSTAB",
        "MAßSTAB", "MAẞSTAB", "ESCALA", "ESC", "PROJECT", "PROJEKT", "BAUVORHABEN", "PROYECTO",
        "OBRA", "JOB"};
    const std::size_t end = text.find_first_of(" :.#-");
    const std::string first = toUpper(text.substr(0, end));
    return std::find(firstWords.begin(), firstWords.end(), first) != firstWords.end();
}

} // namespace

std::optional<FieldCaption> fieldCaption(std::string_view text) {
    const std::string_view trimmed = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    if (!mayOpenWithCaption(trimmed)) return std::nullopt;
    const std::string upper = toUpper(squish(text));
    // Upper-casing keeps every character's length, so offsets into `upper` are offsets into
    // the line as printed.
    const std::string printed = squish(text);
    if (auto m = sheetOfSheets().search(upper))
        return FieldCaption{TitleBlockFieldKind::Number, printed.substr(0, printed.find(' ')),
                            std::string(m->group(1)), true};
    for (const CaptionPattern& c : captionPatterns())
        if (auto m = c.pattern.search(upper))
            return FieldCaption{c.kind, trim(printed.substr(0, m->end(1))), trim(printed.substr(m->start(2))), false};
    return std::nullopt;
}

std::optional<std::string> sheetNumberOf(std::string_view text) {
    static const Regex number(
        R"(^(?:[A-Z]{1,4}[-.\s]?)?\d{1,4}(?:[.\-]\d{1,3}){0,2}[A-Z]?$|^[A-Z]{1,3}[-.]?[A-Z]?\d{1,3}(?:\.\d{1,2})?$)");
    std::string upper = toUpper(squish(text));
    if (upper.size() > 14 || !number.test(upper)) return std::nullopt;
    return removeWhitespace(upper);
}

std::optional<std::string> captionedSheetNumberOf(std::string_view text) {
    static const Regex code(R"(^(?=.*\d)[A-Z0-9]{1,5}(?:[-.\s][A-Z0-9]{1,5}){0,3}$)");
    std::string upper = toUpper(squish(text));
    if (upper.size() > 16 || !code.test(upper)) return std::nullopt;
    return removeWhitespace(upper);
}

std::optional<std::string> scaleIn(std::string_view text) {
    static const Regex scale(
        R"((?:\bM\s*)?\b1\s*:\s*\d+(?:[.,]\d+)?(?:\s*(?:,|/|&|AND|UND|Y)\s*1\s*:\s*\d+(?:[.,]\d+)?)*\b|)"
        R"(\d+(?:[ -]\d+)?(?:\/\d+)?(?:\s*\d\/\d+)?\s*(?:"|''|IN\.?)\s*=\s*\d+(?:\.\d+)?\s*(?:'|FT\.?)(?:\s*-\s*\d+(?:\s*\d\/\d+)?")?|)"
        R"(\bAS\s+(?:NOTED|INDICATED|SHOWN)\b|\bN\.?T\.?S\.?(?![\p{L}])|\bNOT\s+TO\s+SCALE\b|)"
        R"(\bSIN\s+ESCALA\b|\bINDICADAS?\b|\bWIE\s+ANGEGEBEN\b)",
        "i");
    const std::string plain = squish(text);
    if (auto m = scale.search(plain)) return squish(m->group(0));
    return std::nullopt;
}

std::string comparableValue(std::string_view text) {
    static const Regex marks(R"(''|[“”″])");
    return removeWhitespace(marks.replaceAll(toUpper(text), "\""));
}

bool isWordy(std::string_view text) {
    static const Regex letters(R"(\p{L}.*\p{L}.*\p{L})");
    static const Regex date(R"(^\d{1,4}[\/.\-]\d{1,2}[\/.\-]\d{1,4}$|^[A-Z]{3,9}\.? \d{1,2},? \d{4}$)", "i");
    const std::string t = trim(text);
    return codePointLength(t) >= 3 && letters.test(t) && !date.test(t);
}

} // namespace tessary
