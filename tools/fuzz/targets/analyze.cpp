// The complete analysis of a plan set given as bytes in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "analysis/analyze_plan_set.hpp"
#include "pdf/document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    try {
        tessary::analyzePlanSet(bytes, {"", "fuzz.pdf", static_cast<std::int64_t>(size)}, {}, 1);
    } catch (const tessary::pdf::PdfError&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
