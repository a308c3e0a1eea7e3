// Opening a document from bytes and reading every page into a Page model.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "page/page_model.hpp"
#include "pdf/document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    try {
        auto doc = tessary::pdf::Document::open(bytes);
        for (int i = 0; i < doc->pageCount(); ++i) {
            auto page = doc->page(i);
            tessary::readPage(*page, i);
        }
    } catch (const tessary::pdf::PdfError&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
