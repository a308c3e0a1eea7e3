// What the tile route keeps in memory between requests so that panning neither reopens an
// overlay nor draws a tile twice: opened overlays (by the SHA-256 of their bytes) and rendered
// tiles, least recently used first out. The bound counts every byte the cache holds: the tiles'
// PNG bytes, the overlays' PDF bytes and what MuPDF holds for them (open documents, display
// lists, decoded fonts and images).
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

#include "app/pipeline/deliverables.hpp"
#include "pdf/render_tile.hpp"

namespace tessary {

inline constexpr std::size_t kDefaultTileCacheBytes = std::size_t{256} << 20;

using TilePng = std::shared_ptr<const std::string>;

class TileCache {
public:
    explicit TileCache(std::size_t boundBytes = kDefaultTileCacheBytes);

    // The overlay whose bytes have this digest, opened from `load` when the cache does not
    // hold it. Throws what `load` or opening throws (PdfError for bytes that are no PDF).
    std::shared_ptr<const pdf::TileDocument> overlay(const std::string& sha256,
                                                     const std::function<HeldBytes()>& load);
    // A tile kept under `key`, or null.
    TilePng tile(const std::string& key);
    void keepTile(const std::string& key, TilePng png);

    std::size_t heldBytes() const;
    std::size_t boundBytes() const { return bound_; }

private:
    struct Overlay {
        std::shared_ptr<const pdf::TileDocument> document;
        std::size_t pdfBytes = 0;
    };
    struct Entry {
        std::variant<Overlay, TilePng> held;
        std::list<std::string>::iterator use;
    };
    void touch(Entry& entry);
    void keep(const std::string& key, std::variant<Overlay, TilePng> held, std::size_t bytes);
    void trim();
    std::size_t heldLocked() const;

    const std::size_t bound_;
    pdf::TileRenderer renderer_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> uses_; // most recent first
    std::size_t ownBytes_ = 0;    // tiles' PNG bytes and overlays' PDF bytes
};

} // namespace tessary
