// Call-out words without a stated quantity: counted from the text, or left to measure.
#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "common/regex.hpp"
#include "common/text.hpp"
#include "detect/callout_words.hpp"
#include "detect/detect_steps.hpp"
#include "common/pages_in_parallel.hpp"
#include "detect/patterns.hpp"
#include "detect/text_lists.hpp"
#include "sheets/sheet_index.hpp"

namespace tessary {

namespace {

// Turns call-out words such as STOP BAR or SILT FENCE in a plan set's text blocks into takeoff
// items, at most one per rule. The existing-conditions sheets are read first for the texts they
// carry. The site and floor sheets are then searched for hits, which are grouped by rule. For each
// rule the page with the most hits decides the outcome: a reference item when all its hits repeat
// existing texts, a run to measure, or a count. A rule's position in the shared rule table is its
// identity throughout, so the per-rule vectors are all indexed by it.
constexpr std::size_t kMaxKeywordBlockLength = 90;
constexpr std::size_t kSheetsNamedInReason = 6;

struct KeywordRule {
    Regex pattern;
    std::string category;
    std::string description;
    bool run = false; // measured along its length or counted as a run of symbols
    std::string unit; // of a run rule; "LF" when empty
};

// The rules, and one pattern that matches where any of them does: most blocks name none of
// them and are passed over with a single test.
struct KeywordRules {
    std::vector<KeywordRule> rules;
    Regex any;
};

// Built once on first use and then only read. The initialisation of a function-local static is
// thread-safe, so page workers can share it.
const KeywordRules& keywordRules() {
    static const KeywordRules table = [] {
        std::vector<KeywordRule> r;
        std::string any;
        // Patterns are tested against upper-cased text, so they must be written in capitals. The
        // description also forms the item's key, so two rules should not share one.
        auto add = [&r, &any](const char* pattern, const char* category, const char* description,
                              bool run = false, const char* unit = "") {
            r.push_back(KeywordRule{Regex(pattern), category, description, run, unit});
            // Every rule must also enter the combined pattern: a block that fails it is dropped
            // before the single rules are tried.
            any += std::string(any.empty() ? "" : "|") + "(?:" + pattern + ")";
        };
        add(R"(\bSTOP BAR\b)", "striping", "Stop bar");
        add(R"(\bCROSSWALK\b)", "striping", "Crosswalk");
        add(R"(\bDETECTABLE WARNING\b)", "sidewalk", "Detectable warning mat");
        add(R"(\bCONSTRUCTION ENTRANCE\b)", "erosion", "Temporary construction entrance");
        add(R"(\bSILT FENCE\b)", "erosion", "Silt fence", true);
        add(R"(\bTHERMOPLASTIC\b|\bTHERMO\b)", "striping", "Thermoplastic pavement marking", true,
            "LF");
        add(R"(\bSKIP\b)", "striping", "Skip stripe", true, "LF");
        add(R"re(\b\d{1,2}" (WHITE|YELLOW)\b|\bSOLID (WHITE|YELLOW)\b|\bSTRIPES?\b)re", "striping",
            "Painted stripe", true, "LF");
        // The second alternative has no closing word boundary, so it matches MARKER and MARKERS
        // alike.
        add(R"(\bRPMS?\b|\bRAISED PAVEMENT MARKER)", "striping", "Raised pavement markers", true,
            "EA");
        add(R"(\bARROW\b)", "striping", "Directional arrow", true, "EA");
        add(R"(\bBIKE LANE\b)", "striping", "Bike lane marking", true, "LF");
        add(R"(\bCATCH BASIN\b)", "drainage", "Catch basin");
        add(R"(\bCURB INLET\b)", "drainage", "Curb inlet");
        add(R"(\bMANHOLE\b)", "drainage", "Manhole");
        add(R"(\bHEADWALL\b)", "drainage", "Headwall");
        add(R"(\b(MITERED END SECTION|MES|FLARED END SECTION)\b)", "drainage", "End section");
        add(R"(\bFIRE HYDRANT\b)", "water", "Fire hydrant");
        add(R"(\bGATE VALVE\b)", "water", "Gate valve");
        add(R"(\bLIGHT POLE\b)", "other", "Light pole");
        add(R"(\bWHEEL STOP\b)", "other", "Wheel stop");
        add(R"(\bBOLLARD\b)", "other", "Bollard");
        return KeywordRules{std::move(r), Regex(any)};
    }();
    return table;
}

// Matches either word anywhere in the title. The same test picks the sheets to read as existing
// and bars them from the search for hits, so a sheet is never compared with itself.
bool isExistingConditionsSheet(const Sheet& sheet) {
    static const Regex existing(R"(EXISTING|SURVEY)", "i");
    return existing.test(sheet.title);
}

// One rule's match in one block; a block that matches several rules gives a hit to each.
struct KeywordHit {
    int page = 0;
    std::string sheet;
    Location loc;
    bool typical = false;
    std::string text; // normalised block text
};

// What the existing-conditions sheets say: their blocks by text, and per rule the sheets on
// which it matched.
struct ExistingConditions {
    std::unordered_map<std::string, std::string> sheetOfText;
    std::vector<std::vector<std::string>> sheetsOfRule;
};

ExistingConditions readExistingConditions(const DetectionContext& context) {
    const auto& [rules, anyRule] = keywordRules();
    ExistingConditions existing;
    existing.sheetsOfRule.resize(rules.size());
    for (std::size_t p = 0; p < context.pages().size(); ++p) {
        const Sheet& sheet = context.sheetAt(p);
        if (!isExistingConditionsSheet(sheet)) continue;
        for (const TextBlock& block : context.pages()[p].blocks) {
            std::string upper = toUpper(block.text);
            // The key must be normalised exactly as KeywordHit::text is, upper-cased and then
            // squished, or copies would not be recognised. When several sheets carry the same
            // text, the last one read gives the label.
            existing.sheetOfText[squish(upper)] = sheet.label;
            if (!anyRule.test(upper)) continue;
            for (std::size_t r = 0; r < rules.size(); ++r)
                if (rules[r].pattern.test(upper)) addUnique(existing.sheetsOfRule[r], sheet.label);
        }
    }
    return existing;
}

// One line in a legend, in the title band or repeated as boilerplate is enough to drop the whole
// block. Line numbers outside the page are skipped.
bool blockIsFiltered(const DetectionContext& context, std::size_t p, const TextBlock& block) {
    const PageModel& page = context.pages()[p];
    for (int i : block.lines) {
        if (i < 0 || static_cast<std::size_t>(i) >= page.lines.size()) continue;
        // Kept as a reference because boiler() finds a line by its address; a copy would go
        // through the spot lookup instead.
        const TextLine& line = page.lines[static_cast<std::size_t>(i)];
        if (context.filters().inLegend(page, line) || context.filters().boiler(line) ||
            context.filters().inTitleBand(page, line))
            return true;
    }
    return false;
}

// Whether a block with this text may name a rule as new work, going by its text alone: short
// enough, naming some rule, not marked existing. Remembered by text on each thread (a plan set
// repeats the same labels thousands of times); forgotten in one go past a bound, so a
// long-running process does not grow with every set it reads.
bool textMayNameNewWork(const std::string& text) {
    constexpr std::size_t kRemembered = 1 << 18;
    // The verdict may depend on nothing but the text, since the same entry answers for every page
    // and sheet. Being per thread, the map needs no lock.
    thread_local std::unordered_map<std::string, bool> known;
    if (auto it = known.find(text); it != known.end()) return it->second;
    if (known.size() >= kRemembered) known.clear();
    std::string upper = toUpper(text);
    // The limit counts code points, not bytes, and is inclusive: a text of 90 passes and one of 91
    // does not.
    bool may = codePointLength(upper) <= kMaxKeywordBlockLength && keywordRules().any.test(upper) &&
               !isExistingWork(upper);
    known.emplace(text, may);
    return may;
}

// Hits per rule, and the rules in order of their first hit.
struct KeywordHits {
    std::vector<std::vector<KeywordHit>> ofRule;
    std::vector<std::size_t> order;
};

KeywordHits findKeywordHits(const DetectionContext& context) {
    // The first alternative needs no closing bracket, so "(TYP.)" and "(TYP OF 4)" both match.
    static const Regex typical(R"(\(TYP|TYPICAL|\bTYP\b)");
    // Plain references, not a structured binding: the page lambda below captures them.
    const std::vector<KeywordRule>& rules = keywordRules().rules;
    struct RuleHit {
        std::size_t rule;
        KeywordHit hit;
    };
    // Hits of one page must stay next to each other in this list: the grouping below keeps its
    // order, and the page tally in appendKeywordCallouts relies on it.
    std::vector<RuleHit> found = collectByPage<RuleHit>(
        context.pages().size(), [&](std::size_t p, std::vector<RuleHit>& out) {
            const Sheet& sheet = context.sheetAt(p);
            std::string type = sheetType(sheet.title);
            if (isExistingConditionsSheet(sheet) || (type != "site" && type != "floor")) return;
            const PageModel& page = context.pages()[p];
            for (const TextBlock& block : page.blocks) {
                // The remembered text test comes first, so the line filters run only for blocks
                // that could name a rule.
                if (!textMayNameNewWork(block.text) || blockIsFiltered(context, p, block)) continue;
                std::string upper = toUpper(block.text);
                // There is no break after a match: THERMOPLASTIC STOP BAR yields a hit for the
                // stop bar and another for the thermoplastic marking.
                for (std::size_t r = 0; r < rules.size(); ++r) {
                    if (!rules[r].pattern.test(upper)) continue;
                    out.push_back({r,
                                   {page.page, sheet.label,
                                    makeLocation(page, &sheet, block.x0, block.y0, block.x1,
                                                 block.y1, block.text),
                                    typical.test(upper), squish(upper)}});
                }
            }
        });
    KeywordHits hits;
    hits.ofRule.resize(rules.size());
    for (RuleHit& f : found) {
        // Must run before the push below: an empty list is what marks a rule's first hit.
        if (hits.ofRule[f.rule].empty()) hits.order.push_back(f.rule);
        hits.ofRule[f.rule].push_back(std::move(f.hit));
    }
    return hits;
}

// Six labels or fewer are listed in full; eight give the first six "and 2 more".
std::string sheetList(const std::vector<std::string>& labels) {
    if (labels.size() <= kSheetsNamedInReason) return joinTexts(labels, ", ");
    std::vector<std::string> named(labels.begin(), labels.begin() + kSheetsNamedInReason);
    return fmt::format("{} and {} more", joinTexts(named, ", "),
                       labels.size() - kSheetsNamedInReason);
}

// Common starting values; the builders below overwrite what differs, such as the unit of a run or
// the status of an existing item.
Item keywordItem(const KeywordRule& rule) {
    Item item;
    item.key = "K:" + rule.description;
    item.category = rule.category;
    item.description = rule.description;
    item.work = "new";
    item.unit = "EA";
    item.status = "VERIFY";
    item.source = "keyword";
    return item;
}

// Needs at least one copy, and the first one's text must be among the existing texts, since at()
// throws otherwise. The caller ensures both. The key stays that of the plain rule although the
// description gains "(existing)".
Item existingCopies(const KeywordRule& rule, const std::vector<const KeywordHit*>& copies,
                    const ExistingConditions& existing) {
    Item item = keywordItem(rule);
    item.category = "reference";
    item.description = rule.description + " (existing)";
    item.quantity = static_cast<double>(copies.size());
    item.quantityKnown = true;
    for (const KeywordHit* hit : copies) {
        addUnique(item.sheets, hit->sheet);
        item.locs.push_back(hit->loc);
    }
    item.status = "OK";
    item.note = "the same call-out is on " + existing.sheetOfText.at(copies.front()->text) +
                " — shown for reference, not counted as proposed";
    item.existing = true;
    return item;
}

// Takes the rule's hits from all pages, not just the counted one, because the item lists places to
// measure and claims no quantity.
Item runToMeasure(const KeywordRule& rule, const std::vector<KeywordHit>& hits) {
    Item item = keywordItem(rule);
    item.quantity = 0;
    item.quantityKnown = false;
    item.unit = rule.unit.empty() ? "LF" : rule.unit;
    for (const KeywordHit& hit : hits) {
        addUnique(item.sheets, hit.sheet);
        item.locs.push_back(hit.loc);
    }
    // The unit alone picks the wording: raised pavement markers, in EA, ask for a count, while
    // silt fence falls back to LF and asks for a length.
    bool counted = item.unit == "EA";
    item.reason = fmt::format("called out on {} but the plans state no {} — {} to price it",
                              sheetList(item.sheets), counted ? "count" : "length",
                              counted ? "count them" : "measure the run");
    return item;
}

// The quantity comes from one sheet only. The rule's other sheets are named in the reason rather
// than added, so a symbol drawn on several sheets is not counted repeatedly.
Item countedFromText(const KeywordRule& rule, const std::vector<const KeywordHit*>& counted,
                     const std::vector<KeywordHit>& hits, const std::string& countedSheet,
                     const std::vector<std::string>& existingSheets) {
    Item item = keywordItem(rule);
    item.quantity = static_cast<double>(counted.size());
    item.quantityKnown = true;
    item.work = workOf(rule.description);
    item.sheets = {countedSheet};
    for (const KeywordHit* hit : counted)
        item.locs.push_back(hit->loc);
    std::vector<std::string> reasons = {
        "counted from call-out text — confirm each symbol on the sheet"};
    if (std::any_of(counted.begin(), counted.end(), [](const KeywordHit* h) { return h->typical; }))
        reasons.push_back("a TYP call-out can cover more locations than it is written at");
    if (!existingSheets.empty())
        reasons.push_back("also shown on the existing-conditions sheet " +
                          joinTexts(existingSheets, ", ") + " — may be existing");
    std::vector<std::string> others;
    for (const KeywordHit& hit : hits)
        if (hit.sheet != countedSheet) addUnique(others, hit.sheet);
    if (!others.empty())
        reasons.push_back("also called out on " + joinTexts(others, ", ") + "; counted on " +
                          countedSheet);
    item.reason = joinTexts(reasons, "; ");
    return item;
}

} // namespace

void appendKeywordCallouts(const DetectionContext& context, std::vector<Item>& items) {
    const auto& rules = keywordRules().rules;
    ExistingConditions existing = readExistingConditions(context);
    KeywordHits hits = findKeywordHits(context);
    // Items are appended in the order the rules were first met, and each rule listed here has at
    // least one hit.
    for (std::size_t r : hits.order) {
        const std::vector<KeywordHit>& ruleHits = hits.ofRule[r];
        // Pages in order of first hit with their hit counts; the first with the most is counted.
        std::vector<std::pair<int, int>> perPage;
        // Only the last entry is compared, which works because a page's hits are adjacent. Hits on
        // pages 3, 3, 5, 5, 5, 7 give (3,2), (5,3), (7,1), so page 5 is counted.
        for (const KeywordHit& hit : ruleHits) {
            if (perPage.empty() || perPage.back().first != hit.page)
                perPage.emplace_back(hit.page, 0);
            ++perPage.back().second;
        }
        // On a tie max_element returns the first, so the earlier page wins. The list is never
        // empty here, so the result can be dereferenced.
        auto countedPage =
            std::max_element(perPage.begin(), perPage.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        // These point into ruleHits, which must not change while they are in use. If a page has
        // five hits and two repeat existing texts, a counted item gets quantity 3; the copies
        // become an item only when nothing is proposed.
        std::vector<const KeywordHit*> copies, proposed;
        std::string countedSheet;
        for (const KeywordHit& hit : ruleHits) {
            if (hit.page != countedPage) continue;
            countedSheet = hit.sheet;
            (existing.sheetOfText.count(hit.text) ? copies : proposed).push_back(&hit);
        }
        if (proposed.empty())
            items.push_back(existingCopies(rules[r], copies, existing));
        else if (rules[r].run)
            items.push_back(runToMeasure(rules[r], ruleHits));
        else
            items.push_back(countedFromText(rules[r], proposed, ruleHits, countedSheet,
                                            existing.sheetsOfRule[r]));
    }
}

} // namespace tessary
