// Tiles of pages for a viewer that zooms deep: a document opened once and drawn by many threads
// at once, each call on its own clone of one locked MuPDF context. A page is interpreted once
// into a display list; every tile replays only the part of it that falls inside the tile.
// Part of the MuPDF adapter; errors surface as PdfError with one plain sentence.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/held_bytes.hpp"
#include "pdf/render_page.hpp"

namespace tessary::pdf {

struct TileContext;

// A document open for tiles; its calls may come from several threads at once.
class TileDocument {
public:
    ~TileDocument();
    TileDocument(const TileDocument&) = delete;
    TileDocument& operator=(const TileDocument&) = delete;

    int pageCount() const;
    // The displayed size of page `index` (from 0) in points, measured when the document was
    // opened; 0 × 0 for a page that cannot be loaded.
    DisplayedSize pageSize(int index) const;
    // The pixels x … x + width − 1, y … y + height − 1 of the raster of the whole page `index`
    // drawn at `scale` pixels per point onto white, as an RGB PNG: the same pixels the whole
    // raster has there, without drawing the rest. A damaged page keeps what it could draw.
    // Throws PdfError for a page out of range or a tile of more than 4096 × 4096 pixels.
    std::string tilePng(int index, double scale, int x, int y, int width, int height) const;

    struct Impl;
    explicit TileDocument(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

class TileRenderer {
public:
    // MuPDF keeps up to `resourceStoreBytes` of decoded fonts and images between calls.
    explicit TileRenderer(std::size_t resourceStoreBytes);
    ~TileRenderer();
    TileRenderer(const TileRenderer&) = delete;
    TileRenderer& operator=(const TileRenderer&) = delete;

    // Opens a document over bytes in memory, which it keeps and never modifies, and measures
    // its pages. Throws PdfError when the bytes are not a readable PDF or hold no pages.
    std::shared_ptr<TileDocument> open(HeldBytes bytes) const;
    // The memory MuPDF holds now for the open documents, their display lists, its store of
    // fonts and images and the draws under way.
    std::size_t heldBytes() const;
    // Lets go of MuPDF's store of decoded fonts and images.
    void emptyResourceStore() const;

private:
    std::shared_ptr<TileContext> context_;
};

} // namespace tessary::pdf
