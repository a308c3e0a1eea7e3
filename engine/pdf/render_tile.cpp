// MuPDF tile rendering from many threads. One base context with locks holds the allocator, the
// resource store and the locks; every call works on a clone of it. A MuPDF document may be used
// by one thread at a time, so loading a page and interpreting it into a display list happen
// under the document's mutex; display lists are immutable and are replayed by any thread.
// Every MuPDF call runs inside fz_try; no C++ object with a destructor is made between fz_try
// and the MuPDF call it guards.
#include "pdf/render_tile.hpp"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <array>
#include <mutex>
#include <new>
#include <string>

#include "pdf/mupdf_context.hpp"
#include "pdf/open_for_drawing.hpp"

namespace tessary::pdf {

namespace {

constexpr int kLargestTileSide = 4096;

} // namespace

struct TileContext {
    std::array<std::mutex, FZ_LOCK_MAX> mutexes;
    fz_locks_context locks{};
    MemoryBudget budget;
    fz_context* base = nullptr;

    explicit TileContext(std::size_t storeBytes) {
        locks.user = this;
        locks.lock = [](void* user, int lock) { static_cast<TileContext*>(user)->mutexes[lock].lock(); };
        locks.unlock = [](void* user, int lock) { static_cast<TileContext*>(user)->mutexes[lock].unlock(); };
        base = newContext(budget, &locks, storeBytes);
    }
    ~TileContext() { fz_drop_context(base); }
    TileContext(const TileContext&) = delete;
    TileContext& operator=(const TileContext&) = delete;
};

namespace {

// A clone of the base context for the length of one call.
class CallContext {
public:
    explicit CallContext(const TileContext& shared) : ctx_(cloneContext(shared.base)) {}
    ~CallContext() { fz_drop_context(ctx_); }
    CallContext(const CallContext&) = delete;
    CallContext& operator=(const CallContext&) = delete;
    fz_context* get() const { return ctx_; }

private:
    fz_context* ctx_;
};

} // namespace

struct TileDocument::Impl {
    std::shared_ptr<TileContext> context;
    HeldBytes bytes;
    fz_document* doc = nullptr;
    std::vector<fz_rect> bounds;                 // per page, displayed; empty when unloadable
    mutable std::mutex documentMutex;            // guards doc and lists
    mutable std::vector<fz_display_list*> lists; // per page, made on first use

    ~Impl() {
        // Without memory even for a clone, the document cannot be dropped and stays held.
        fz_context* ctx = fz_clone_context(context->base);
        if (!ctx) return;
        for (fz_display_list* list : lists) fz_drop_display_list(ctx, list);
        fz_drop_document(ctx, doc);
        fz_drop_context(ctx);
    }
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The page's display list, kept by the caller (drop it after use).
    fz_display_list* keptList(fz_context* ctx, int index) const {
        std::lock_guard lock(documentMutex);
        if (!lists[static_cast<std::size_t>(index)]) {
            fz_display_list* list = nullptr;
            fz_page* page = nullptr;
            fz_device* device = nullptr;
            bool failed = false;
            fz_var(list);
            fz_var(page);
            fz_var(device);
            fz_var(failed);
            fz_try(ctx) {
                list = fz_new_display_list(ctx, bounds[static_cast<std::size_t>(index)]);
                device = fz_new_list_device(ctx, list);
                page = fz_load_page(ctx, doc, index);
                fz_run_page(ctx, page, device, fz_identity, nullptr);
                fz_close_device(ctx, device);
            }
            fz_always(ctx) {
                fz_drop_device(ctx, device);
                fz_drop_page(ctx, page);
            }
            // A page that fails part-way keeps what it recorded.
            fz_catch(ctx) { failed = list == nullptr; }
            if (failed) throw std::bad_alloc();
            lists[static_cast<std::size_t>(index)] = list;
        }
        return fz_keep_display_list(ctx, lists[static_cast<std::size_t>(index)]);
    }
};

TileDocument::TileDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TileDocument::~TileDocument() = default;

int TileDocument::pageCount() const { return static_cast<int>(impl_->bounds.size()); }

DisplayedSize TileDocument::pageSize(int index) const {
    if (index < 0 || index >= pageCount()) throw PdfError("Page number out of range.");
    const fz_rect b = impl_->bounds[static_cast<std::size_t>(index)];
    if (fz_is_empty_rect(b)) return {};
    return {b.x1 - b.x0, b.y1 - b.y0};
}

std::string TileDocument::tilePng(int index, double scale, int x, int y, int width, int height) const {
    if (index < 0 || index >= pageCount()) throw PdfError("Page number out of range.");
    if (width <= 0 || height <= 0 || width > kLargestTileSide || height > kLargestTileSide)
        throw PdfError("A tile must be between 1 and 4096 pixels wide and high.");
    CallContext call(*impl_->context);
    fz_context* ctx = call.get();
    fz_display_list* list = impl_->keptList(ctx, index);
    const fz_rect b = impl_->bounds[static_cast<std::size_t>(index)];
    const fz_matrix ctm = fz_concat(fz_translate(-b.x0, -b.y0), fz_scale(static_cast<float>(scale), static_cast<float>(scale)));
    const fz_irect area = fz_make_irect(x, y, x + width, y + height);

    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    fz_buffer* png = nullptr;
    unsigned char* data = nullptr;
    std::size_t size = 0;
    bool outOfMemory = false;
    bool failed = false;
    fz_var(pixmap);
    fz_var(device);
    fz_var(png);
    fz_var(data);
    fz_var(size);
    fz_var(outOfMemory);
    fz_var(failed);
    fz_try(ctx) {
        pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), area, nullptr, 0);
        fz_clear_pixmap_with_value(ctx, pixmap, 255);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        // A list that fails part-way leaves what it drew.
        fz_try(ctx) {
            fz_run_display_list(ctx, list, device, ctm, fz_rect_from_irect(area), nullptr);
            fz_close_device(ctx, device);
        }
        fz_catch(ctx) {
            if (caughtOutOfMemory(ctx)) fz_rethrow(ctx);
        }
        png = fz_new_buffer_from_pixmap_as_png(ctx, pixmap, fz_default_color_params);
        size = fz_buffer_storage(ctx, png, &data);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_display_list(ctx, list);
    }
    fz_catch(ctx) {
        outOfMemory = caughtOutOfMemory(ctx);
        failed = true;
    }
    if (failed) {
        fz_drop_buffer(ctx, png);
        if (outOfMemory) throw std::bad_alloc();
        throw PdfError("Page " + std::to_string(index + 1) + " could not be drawn.");
    }
    std::string bytes(reinterpret_cast<const char*>(data), size);
    fz_drop_buffer(ctx, png);
    return bytes;
}

TileRenderer::TileRenderer(std::size_t resourceStoreBytes)
    : context_(std::make_shared<TileContext>(resourceStoreBytes)) {}

TileRenderer::~TileRenderer() = default;

std::shared_ptr<TileDocument> TileRenderer::open(HeldBytes bytes) const {
    auto impl = std::make_unique<TileDocument::Impl>();
    impl->context = context_;
    impl->bytes = std::move(bytes);
    CallContext call(*context_);
    fz_context* ctx = call.get();
    const DrawableDocument opened = openForDrawing(ctx, impl->bytes);
    impl->doc = opened.doc;
    const int pages = opened.pages;

    impl->bounds.assign(static_cast<std::size_t>(pages), fz_empty_rect);
    impl->lists.assign(static_cast<std::size_t>(pages), nullptr);
    for (int index = 0; index < pages; ++index)
        impl->bounds[static_cast<std::size_t>(index)] = displayedBounds(ctx, impl->doc, index);
    return std::make_shared<TileDocument>(std::move(impl));
}

std::size_t TileRenderer::heldBytes() const {
    return context_->budget.live.load(std::memory_order_relaxed);
}

void TileRenderer::emptyResourceStore() const {
    CallContext call(*context_);
    fz_empty_store(call.get());
}

} // namespace tessary::pdf
