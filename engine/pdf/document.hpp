// The PDF adapter: the only place that talks to MuPDF. Errors surface as PdfError with one
// plain sentence, running out of memory as std::bad_alloc; no MuPDF error escapes as a crash.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "pdf/content.hpp"
#include "pdf/pdf_source.hpp"

namespace tessary::pdf {

class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Page;

class Document {
public:
    // Opens a document over bytes in memory or an open file (shared, never modified, so several
    // documents can read one source on several threads). Throws PdfError when the bytes are
    // not a readable PDF, need a user password, or hold no pages.
    static std::unique_ptr<Document> open(PdfSource source);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The pages the file really holds (at most what its page tree claims).
    int pageCount() const;
    // What the page tree's /Count claims; more than pageCount() when the file claims pages it
    // does not hold.
    int claimedPageCount() const;
    // Page by index from 0; released when the returned object is destroyed. A page must not
    // outlive its document, and one document is used by one thread at a time.
    std::unique_ptr<Page> page(int index);

    struct Impl;

private:
    explicit Document(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class Page : public PageReader {
public:
    ~Page() override;
    PageGeometry geometry() override;
    std::vector<TextItem> textContent() override;
    void operators(const std::function<void(const Operation&)>& visit) override;
    // Glyph count of a bare interpretation pass that builds nothing (the reading floor).
    std::size_t countGlyphs();

    struct Impl;
    explicit Page(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tessary::pdf
