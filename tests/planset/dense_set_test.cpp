// The dense benchmark set read back by the engine's own page reader and title-block reader.
#include "dense_set.hpp"

#include "page/page_model.hpp"
#include "pdf/document.hpp"
#include "sheets/sheet_index.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the set twice in one process and compares whole files, so a clock, a random id or an
// unstable order anywhere in the builder would fail here.
TEST(DenseSet, SameSheetCountGivesTheSameBytes) {
    EXPECT_EQ(planset::buildDenseSet(3).build(), planset::buildDenseSet(3).build());
}

TEST(DenseSet, SheetsReadWithTheirKindNumberTitleAndScale) {
    const auto bytes =
        std::make_shared<const std::vector<unsigned char>>(planset::buildDenseSet(50).build());
    const auto document = tessary::pdf::Document::open(bytes);
    ASSERT_EQ(document->pageCount(), 50);

    struct Case {
        int page; // from 1
        int rotate;
        const char* kind;
        const char* number;
        const char* title;
        const char* scale;
    };
    const Case cases[] = {
        {1, 0, "vector", "C-101", "GRADING PLAN - AREA 1", "1\" = 20'"},
        {20, 0, "vector", "L-102", "TREE PRESERVATION PLAN - AREA 1", "1\" = 30'"},
        {25, 90, "vector", "A-103", "ENLARGED FLOOR PLAN - AREA 1", "1/8\" = 1'-0\""},
        {40, 0, "raster", "", "", ""},
        {50, 90, "mixed", "P-103", "PLUMBING PLAN - AREA 2", "1/8\" = 1'-0\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The table counts pages from 1 and both readers count from 0, so page 50 is asked for as
        // index 49, the last one.
        auto page = document->page(c.page - 1);
        const tessary::PageModel model = tessary::readPage(*page, c.page - 1);
        const tessary::Sheet sheet = tessary::readTitleBlock(model);
        EXPECT_EQ(model.rotate, c.rotate);
        EXPECT_EQ(model.kind, c.kind);
        EXPECT_EQ(sheet.number, c.number);
        EXPECT_EQ(sheet.title, c.title);
        // The scale is optional, and value_or lets a sheet without one sit in the same table as
        // the others.
        EXPECT_EQ(sheet.scale.value_or(""), c.scale);
        // The size must hold for turned pages too: pages 25 and 50, with a rotation of 90, still
        // report 34 by 22 and not the two swapped.
        EXPECT_DOUBLE_EQ(sheet.widthIn, 34);
        EXPECT_DOUBLE_EQ(sheet.heightIn, 22);
        // Only pages read as vector are held to a line count; the raster and mixed rows skip it.
        if (model.kind == "vector") {
            EXPECT_GT(model.lines.size(), 3500u);
        }
    }
}

} // namespace
