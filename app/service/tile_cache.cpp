#include "app/service/tile_cache.hpp"

#include <type_traits>

namespace tessary {

namespace {

// MuPDF's own store of decoded fonts and images takes at most this share of the bound.
constexpr std::size_t kResourceStoreShare = 4;

} // namespace

TileCache::TileCache(std::size_t boundBytes)
    : bound_(boundBytes), renderer_(boundBytes / kResourceStoreShare) {}

std::shared_ptr<const pdf::TileDocument> TileCache::overlay(const std::string& sha256,
                                                            const std::function<HeldBytes()>& load) {
    const std::string key = "overlay " + sha256;
    {
        std::lock_guard lock(mutex_);
        if (auto found = entries_.find(key); found != entries_.end()) {
            touch(found->second);
            return std::get<Overlay>(found->second.held).document;
        }
    }
    // Opened outside the lock: other tiles keep being served meanwhile.
    HeldBytes bytes = load();
    const std::size_t size = bytes.bytes.size();
    Overlay opened{renderer_.open(std::move(bytes)), size};
    std::shared_ptr<const pdf::TileDocument> document = opened.document;
    std::lock_guard lock(mutex_);
    keep(key, std::move(opened), size);
    return document;
}

TilePng TileCache::tile(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find("tile " + key);
    if (found == entries_.end()) return nullptr;
    touch(found->second);
    return std::get<TilePng>(found->second.held);
}

void TileCache::keepTile(const std::string& key, TilePng png) {
    const std::size_t bytes = png->size();
    std::lock_guard lock(mutex_);
    keep("tile " + key, std::move(png), bytes);
}

std::size_t TileCache::heldBytes() const {
    std::lock_guard lock(mutex_);
    return heldLocked();
}

std::size_t TileCache::heldLocked() const { return ownBytes_ + renderer_.heldBytes(); }

void TileCache::touch(Entry& entry) { uses_.splice(uses_.begin(), uses_, entry.use); }

void TileCache::keep(const std::string& key, std::variant<Overlay, TilePng> held, std::size_t bytes) {
    if (auto found = entries_.find(key); found != entries_.end()) {
        touch(found->second);
        return;
    }
    uses_.push_front(key);
    entries_.emplace(key, Entry{std::move(held), uses_.begin()});
    ownBytes_ += bytes;
    trim();
}

// Lets go of the least recently used entries until the cache is within its bound. An overlay
// still being drawn by another request is freed when that request ends.
void TileCache::trim() {
    while (heldLocked() > bound_ && !uses_.empty()) {
        const auto found = entries_.find(uses_.back());
        ownBytes_ -= std::visit(
            [](const auto& held) -> std::size_t {
                if constexpr (std::is_same_v<std::decay_t<decltype(held)>, Overlay>) return held.pdfBytes;
                else return held->size();
            },
            found->second.held);
        entries_.erase(found);
        uses_.pop_back();
    }
    if (heldLocked() > bound_) renderer_.emptyResourceStore();
}

} // namespace tessary
