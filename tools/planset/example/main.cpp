// planset-example [--addendum] OUT.pdf: writes the Lakeside Lot F example plan set, or the set
// as its first addendum reissues it.
#include <cstdio>
#include <cstring>
#include <exception>

#include "plan_set.hpp"

int main(int argc, char** argv) {
    const bool addendum = argc == 3 && std::strcmp(argv[1], "--addendum") == 0;
    if (argc != 2 && !addendum) {
        std::fprintf(stderr, "usage: planset-example [--addendum] OUT.pdf\n");
        return 2;
    }
    try {
        auto set = addendum ? planset::example::buildAddendumSet()
                            : planset::example::buildExampleSet();
        set.save(argv[argc - 1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "planset-example: %s\n", e.what());
        return 1;
    }
    return 0;
}
