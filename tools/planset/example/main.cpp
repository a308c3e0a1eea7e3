// planset-example OUT.pdf: writes the Lakeside Lot F example plan set.
#include <cstdio>
#include <exception>

#include "plan_set.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: planset-example OUT.pdf\n");
        return 2;
    }
    try {
        planset::example::buildExampleSet().save(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "planset-example: %s\n", e.what());
        return 1;
    }
    return 0;
}
