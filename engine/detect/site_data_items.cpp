// Items priced straight from the engineer's site data table.
#include <cmath>
#include <set>
#include <vector>

#include "common/regex.hpp"
#include "common/text.hpp"
#include "detect/detect_steps.hpp"

namespace tessary {

namespace {

struct SiteDataRule {
    Regex label;
    std::string category;
    std::string description;
    std::string unit;
};

// Built once, on the first call. The order matters, because ruleFor returns the first rule that
// fits.
const std::vector<SiteDataRule>& siteDataRules() {
    static const std::vector<SiteDataRule> rules = [] {
        std::vector<SiteDataRule> r;
        auto add = [&r](const char* pattern, const char* category, const char* description,
                        const char* unit) {
            r.push_back(SiteDataRule{Regex(pattern, "i"), category, description, unit});
        };
        add(R"(^PROPOSED PAVEMENT$|^ASPHALT)", "asphalt", "Asphalt pavement", "SF");
        add(R"(^PROPOSED SIDEWALK$)", "sidewalk", "Concrete sidewalk", "SF");
        add(R"(SPACES$)", "striping", "Parking spaces", "EA");
        return r;
    }();
    return rules;
}

const SiteDataRule* ruleFor(const SiteDataRow& row) {
    // Lets a parking row reach the striping rule when its label does not end in SPACES, such as
    // "Spaces provided" with the unit SPACES.
    bool countsSpaces =
        toUpper(row.unit) == "SPACES" && toUpper(row.label).find("SPACE") != std::string::npos;
    for (const SiteDataRule& rule : siteDataRules())
        if (rule.label.test(row.label) || (rule.unit == "EA" && countsSpaces)) return &rule;
    return nullptr;
}

std::string priceUnit(const std::string& unit) {
    std::string upper = toUpper(unit);
    if (upper == "SPACES") return "EA";
    if (upper == "ACRES") return "AC";
    return upper;
}

} // namespace

void appendSiteDataItems(const std::vector<SiteDataRow>& siteData, std::vector<Item>& items) {
    std::set<std::string> made;
    for (const SiteDataRow& row : siteData) {
        const SiteDataRule* rule = ruleFor(row);
        // A value that is not finite, zero or negative makes no item.
        if (!rule || !std::isfinite(row.value) || !(row.value > 0)) continue;
        std::string unit = priceUnit(row.unit);
        // Quantities are not converted: pavement given in acres becomes "AC", differs from the
        // "SF" of its rule and is skipped.
        if (unit != rule->unit) continue;
        std::string key = "A:" + rule->category + "|" + unit + "|" + rule->description;
        // The key is the same for every row of a rule, so the first usable row makes the item and
        // later ones are dropped, not added up. The check comes after the unit and value tests, so
        // a skipped row does not block a good one further down.
        if (!made.insert(key).second) continue;
        Item item;
        item.key = key;
        item.category = rule->category;
        item.description = rule->description;
        item.quantity = row.value;
        item.quantityKnown = true;
        item.work = "new";
        item.unit = unit;
        item.sheets = {row.loc.sheet};
        item.locs = {row.loc};
        item.status = "OK";
        item.note = "from the engineer's site data table on " + row.loc.sheet;
        item.source = "table";
        items.push_back(std::move(item));
    }
}

} // namespace tessary
