// The final order of a run's conflicts and their ids.
#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "conflicts/conflicts.hpp"

namespace tessary {

namespace {

// A severity other than "high" or "medium", an empty one included, gets rank 2 and so sorts behind
// both.
int severityRank(const std::string& severity) {
    if (severity == "high") return 0;
    if (severity == "medium") return 1;
    return 2;
}

// The smallest page index among all locations of all values; conflicts without any go last.
int firstPage(const Conflict& conflict) {
    // The sentinel sends a conflict without locations behind the others of its own severity only,
    // because pages are compared just between equal ranks.
    int page = std::numeric_limits<int>::max();
    for (const ConflictValue& value : conflict.values)
        for (const Location& loc : value.locs)
            page = std::min(page, loc.page);
    return page;
}

} // namespace

std::vector<Conflict> orderConflicts(std::vector<Conflict> attributeConflicts,
                                     std::vector<Conflict> scaleConflicts,
                                     std::vector<Conflict> itemConflicts) {
    std::vector<Conflict> all = std::move(attributeConflicts);
    for (std::vector<Conflict>* more : {&scaleConflicts, &itemConflicts})
        all.insert(all.end(), std::make_move_iterator(more->begin()),
                   std::make_move_iterator(more->end()));

    // A small sort key, so that the sort shuffles three numbers instead of whole conflicts. The
    // index leads back to the conflict in the joined list.
    struct Keyed {
        int rank;
        int page;
        std::size_t at;
    };
    std::vector<Keyed> order;
    order.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        order.push_back({severityRank(all[i].severity), firstPage(all[i]), i});
    // Severity decides first, then the first page. Stability matters for full ties: they keep the
    // joined order, attribute conflicts before scale conflicts before item conflicts, so the ids
    // come out the same on each run.
    std::stable_sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.page < b.page;
    });

    std::vector<Conflict> ordered;
    ordered.reserve(all.size());
    for (const Keyed& k : order) {
        // Each index occurs once in the keys, so no conflict is moved from twice.
        ordered.push_back(std::move(all[k.at]));
        // The size is read after the push, so numbering starts at C-01. Two digits are a minimum
        // width: the hundredth conflict becomes C-100.
        ordered.back().id = fmt::format("C-{:02d}", ordered.size());
    }
    return ordered;
}

} // namespace tessary
