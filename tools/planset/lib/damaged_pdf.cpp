/*
 * Builds a small three-page PDF in memory and returns broken variants of it, each as a name and
 * its bytes. sheets() gives a sound list of objects, a case edits that list, and write() lays the
 * objects out and records their byte offsets. Page-tree cases change only object bodies, so their
 * cross-reference tables still match the file; other cases alter the written text, the table or
 * the object headers. Edits are mostly text replacements, so they depend on the exact wording of
 * the bodies built here.
 */
#include "damaged_pdf.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace planset {

namespace {

struct Object {
    long long number = 0;
    int generation = 0;
    std::string body;
};

// A file's objects in the order they are written, and what goes into its trailer.
struct Parts {
    std::vector<Object> objects;
    // Has to match the numbers in sheets(), where object 1 is the catalog and object 10 the
    // document information.
    std::string trailer = "/Root 1 0 R /Info 10 0 R";
};

constexpr int kFirstPage = 4; // pages are objects 4, 6 and 8; each one's content follows it

std::string sheetContent(int sheet) {
    return fmt::format("BT /F1 40 Tf 2200 100 Td (C-{0}) Tj ET\n"
                       "BT /F1 30 Tf 1900 160 Td (GRADING PLAN {0}) Tj ET\n"
                       "BT /F1 12 Tf 1900 60 Td (SCALE: 1\" = 30') Tj ET\n"
                       "BT /F1 10 Tf 600 800 Td (CB-{0}) Tj ET\n"
                       "BT /F1 10 Tf 900 700 Td (CB-{1}) Tj ET\n"
                       "BT /F1 9 Tf 300 400 Td (INSTALL 120 LF 6\" PVC SANITARY LATERAL) Tj ET\n"
                       "0.2 0.2 0.8 RG 2 w 100 100 m 900 700 l 1500 300 l S\n",
                       sheet, sheet + 10);
}

// Later cases search this text for "/Type /Page ", "/Parent 2 0 R" and "[0 0 2448 1584]". If it is
// reworded, those replacements find nothing and leave the page as it was.
std::string pageBody(int parent, int content) {
    return fmt::format("<< /Type /Page /Parent {} 0 R /MediaBox [0 0 2448 1584] "
                       "/Resources << /Font << /F1 3 0 R >> >> /Contents {} 0 R >>",
                       parent, content);
}

// The length counts the data alone, not the line break before endstream.
std::string streamBody(const std::string& data) {
    return fmt::format("<< /Length {} >>\nstream\n{}\nendstream", data.size(), data);
}

Parts sheets() {
    Parts p;
    p.objects = {{1, 0, "<< /Type /Catalog /Pages 2 0 R >>"},
                 {2, 0, "<< /Type /Pages /Kids [4 0 R 6 0 R 8 0 R] /Count 3 >>"},
                 {3, 0, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
    for (int sheet = 1; sheet <= 3; ++sheet) {
        const int page = kFirstPage + 2 * (sheet - 1);
        p.objects.push_back({page, 0, pageBody(2, page + 1)});
        p.objects.push_back({page + 1, 0, streamBody(sheetContent(sheet))});
    }
    p.objects.push_back({10, 0, "<< /Title (Lot F) /Producer (Damaged on purpose) >>"});
    return p;
}

// Returns the first object with this number. It has to be in the list, because the search result
// is dereferenced directly. Adding to the list can invalidate the reference.
Object& object(Parts& p, long long number) {
    return *std::find_if(p.objects.begin(), p.objects.end(),
                         [&](const Object& o) { return o.number == number; });
}

// Changes the first match only, and returns the text unchanged when there is none.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

void rewrite(Parts& p, long long number, const std::string& from, const std::string& to) {
    Object& o = object(p, number);
    o.body = replaced(o.body, from, to);
}

// Root 2 holds node 11 (pages 1 and 2) and page 3; `node` is node 11's body after its /Parent.
Parts nested(const std::string& node) {
    Parts p = sheets();
    object(p, 2).body = "<< /Type /Pages /Kids [11 0 R 8 0 R] /Count 3 >>";
    // The two pages are pointed at their new parent, so that the tree is wrong only in what the
    // caller passes as node.
    rewrite(p, 4, "/Parent 2 0 R", "/Parent 11 0 R");
    rewrite(p, 6, "/Parent 2 0 R", "/Parent 11 0 R");
    p.objects.push_back({11, 0, "<< /Parent 2 0 R " + node + " >>"});
    return p;
}

Parts withRootKids(const std::string& kids, int count) {
    Parts p = sheets();
    object(p, 2).body = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, count);
    return p;
}

struct Layout {
    std::string text;
    std::map<long long, std::size_t> offsets;
    std::size_t xref = 0;
};

// Objects, then a cross-reference table with one subsection per object (so object numbers
// far apart need no long table), trailer and end marker.
Layout write(const Parts& p) {
    Layout l;
    l.text = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    long long highest = 0;
    for (const Object& o : p.objects) {
        // For a number written twice the later offset replaces the earlier one, so the table leads
        // to the last copy while both stay in the text.
        l.offsets[o.number] = l.text.size();
        l.text += fmt::format("{} {} obj\n{}\nendobj\n", o.number, o.generation, o.body);
        highest = std::max(highest, o.number);
    }
    l.xref = l.text.size();
    l.text += "xref\n0 1\n0000000000 65535 f \n";
    // Each entry is 20 bytes, as the format requires, which is why a space precedes the line
    // break. The generation is written as 0 whatever the object's own header says; the
    // generation-mismatch case relies on that.
    for (const auto& [number, offset] : l.offsets)
        l.text += fmt::format("{} 1\n{:010} 00000 n \n", number, offset);
    l.text += fmt::format("trailer\n<< /Size {} {} >>\nstartxref\n{}\n%%EOF\n", highest + 1,
                          p.trailer, l.xref);
    return l;
}

std::string bytesOf(const Parts& p) {
    return write(p).text;
}

std::string cutAt(const std::string& whole, double fraction) {
    return whole.substr(0, static_cast<std::size_t>(double(whole.size()) * fraction));
}

// A later revision appended to the file: its objects, a table of them and a trailer pointing
// back at the first table.
std::string appendRevision(const Layout& first, const std::vector<Object>& changed,
                           long long size) {
    // The earlier bytes stay in front unchanged, so the new offsets count from the start of the
    // whole file. Objects that are not in changed are reached through /Prev. The size is one more
    // than the highest object number: 13 when the last is 12.
    std::string text = first.text;
    std::map<long long, std::size_t> offsets;
    for (const Object& o : changed) {
        offsets[o.number] = text.size();
        text += fmt::format("{} {} obj\n{}\nendobj\n", o.number, o.generation, o.body);
    }
    const std::size_t xref = text.size();
    text += "xref\n";
    for (const auto& [number, offset] : offsets)
        text += fmt::format("{} 1\n{:010} 00000 n \n", number, offset);
    text += fmt::format("trailer\n<< /Size {} /Root 1 0 R /Prev {} >>\nstartxref\n{}\n%%EOF\n",
                        size, first.xref, xref);
    return text;
}

std::vector<DamagedPdf> pageTreeDamage() {
    std::vector<DamagedPdf> out;
    auto add = [&](const char* name, const Parts& p) { out.push_back({name, bytesOf(p)}); };
    // The root's count written as `count` ("" leaves the entry out).
    auto rootCount = [](const std::string& count) {
        Parts p = sheets();
        rewrite(p, 2, " /Count 3", count.empty() ? "" : " /Count " + count);
        return p;
    };
    add("count-too-high", rootCount("5"));
    add("count-far-too-high", rootCount("2147483647"));
    add("count-too-low", rootCount("2"));
    add("count-zero", rootCount("0"));
    add("count-negative", rootCount("-3"));
    add("count-not-a-number", rootCount("/Three"));
    add("count-missing", rootCount(""));
    add("nested-count-too-low", nested("/Type /Pages /Kids [4 0 R 6 0 R] /Count 1"));
    add("nested-count-too-high", nested("/Type /Pages /Kids [4 0 R 6 0 R] /Count 4"));
    // In this case and the next two the count of node 11 is right; its type or its Kids entry is
    // what is wrong.
    add("pages-node-typed-page", nested("/Type /Page /Kids [4 0 R 6 0 R] /Count 2"));
    add("pages-node-untyped", nested("/Kids [4 0 R 6 0 R] /Count 2"));
    add("pages-node-kids-not-an-array", nested("/Type /Pages /Kids 4 0 R /Count 2"));
    // Node 11 lists object 2, its own parent, so a walk that does not remember visited nodes would
    // go round for ever.
    add("kids-loop", nested("/Type /Pages /Kids [4 0 R 6 0 R 2 0 R] /Count 2"));
    add("kids-self-loop", withRootKids("4 0 R 2 0 R 6 0 R 8 0 R", 3));
    add("kids-loop-back-to-root", withRootKids("4 0 R 2 0 R", 2));
    add("page-listed-twice", withRootKids("4 0 R 6 0 R 6 0 R 8 0 R", 4));
    add("kid-missing-object", withRootKids("4 0 R 6 0 R 99 0 R 8 0 R", 4));
    // The bare 12 is a plain number among the references, since the 8 0 R after it is complete by
    // itself.
    add("kid-not-a-dictionary", withRootKids("4 0 R 6 0 R 12 8 0 R", 4));
    Parts rootTypedPage = sheets();
    rewrite(rootTypedPage, 2, "/Type /Pages", "/Type /Page");
    add("root-typed-page", rootTypedPage);
    Parts pageUntyped = sheets();
    rewrite(pageUntyped, 6, "/Type /Page ", "");
    add("page-untyped", pageUntyped);
    Parts pageTypedPages = sheets();
    rewrite(pageTypedPages, 6, "/Type /Page ", "/Type /Pages ");
    add("page-typed-pages", pageTypedPages);
    Parts rootIsAPage = sheets();
    rewrite(rootIsAPage, 1, "/Pages 2 0 R", "/Pages 4 0 R");
    add("root-pages-is-a-page", rootIsAPage);
    // A chain of nodes deeper than any real tree, the three pages at its bottom.
    Parts deep = sheets();
    // Levels 0 to 69 become objects 100 to 169. Each lists the next one, and the last lists the
    // three pages, so a count of 3 is right at every level.
    constexpr int kDepth = 70;
    for (int level = 0; level < kDepth; ++level) {
        const int number = 100 + level;
        const std::string kids =
            level + 1 < kDepth ? fmt::format("{} 0 R", number + 1) : "4 0 R 6 0 R 8 0 R";
        deep.objects.push_back({number, 0,
                                fmt::format("<< /Type /Pages /Parent {} 0 R /Kids [{}] /Count 3 >>",
                                            level == 0 ? 2 : number - 1, kids)});
    }
    object(deep, 2).body = "<< /Type /Pages /Kids [100 0 R] /Count 3 >>";
    add("page-tree-70-deep", deep);
    // A later revision lists a fourth page but leaves the count as it was.
    const Layout first = write(sheets());
    out.push_back(
        {"revision-adds-page-count-unchanged",
         appendRevision(first,
                        {{2, 0, "<< /Type /Pages /Kids [4 0 R 6 0 R 8 0 R 11 0 R] /Count 3 >>"},
                         {11, 0, pageBody(2, 12)},
                         {12, 0, streamBody(sheetContent(4))}},
                        13)});
    return out;
}

std::vector<DamagedPdf> fileDamage() {
    std::vector<DamagedPdf> out;
    const Layout good = write(sheets());
    auto add = [&](const char* name, std::string bytes) {
        out.push_back({name, std::move(bytes)});
    };

    // The table rewritten: every offset moved by `shift`, entries past `last` left out.
    auto table = [&](std::size_t shift, long long last) {
        // The objects are kept and the new table begins at good.xref, so startxref remains right.
        // The search for the trailer starts there too, which skips the text of the objects.
        std::string text = good.text.substr(0, good.xref) + "xref\n0 1\n0000000000 65535 f \n";
        for (const auto& [number, offset] : good.offsets)
            if (number <= last)
                text += fmt::format("{} 1\n{:010} 00000 n \n", number, offset + shift);
        return text + good.text.substr(good.text.find("trailer", good.xref));
    };
    add("xref-offsets-shifted", table(3, 10));
    // The entries stop at object 5, so pages 2 and 3 are in the file but not in the table. /Size
    // is lowered to agree.
    add("xref-stops-early", replaced(table(0, 5), "/Size 11", "/Size 6"));
    add("startxref-wrong",
        replaced(good.text, fmt::format("startxref\n{}", good.xref), "startxref\n999999"));
    add("no-xref", good.text.substr(0, good.xref) + "%%EOF\n");
    // /Prev gives the position of the very table it belongs to, so following the chain returns to
    // the same place.
    add("prev-loop",
        replaced(good.text, "/Info 10 0 R", fmt::format("/Info 10 0 R /Prev {}", good.xref)));
    // The 701 extra bytes move everything, so the table's offsets and startxref are all 701 too
    // low.
    add("junk-before-header", std::string(700, 'J') + "\n" + good.text);
    add("truncated", cutAt(good.text, 0.6));
    add("truncated-end-marker-kept", cutAt(good.text, 0.6) + "\n%%EOF\n");
    std::string noEndobj = good.text;
    // Erases one 7-byte marker per turn until none is left. The table is not updated, so its error
    // grows by 7 with each object: the entry of object 3 is 14 too high.
    for (std::size_t at; (at = noEndobj.find("endobj\n")) != std::string::npos;)
        noEndobj.erase(at, 7);
    add("endobj-missing", noEndobj);

    auto objectNumbered = [&](const char* name, long long number) {
        Parts p = sheets();
        // The trailer is given the new number as well, so /Info still names this object. write()
        // sets /Size to one more, and long long holds the resulting 2147483648.
        object(p, 10).number = number;
        p.trailer = fmt::format("/Root 1 0 R /Info {} 0 R", number);
        add(name, bytesOf(p));
    };
    objectNumbered("object-number-at-int-max", 2147483647);
    objectNumbered("object-number-below-int-max", 2147483646);
    objectNumbered("object-number-past-reader-limit", 8388608);

    // Objects written twice, the table pointing at the later copy: a page of another size, a
    // dictionary where a page's content stream was.
    Parts twice = sheets();
    twice.objects.push_back(
        {6, 0, replaced(object(twice, 6).body, "[0 0 2448 1584]", "[0 0 612 792]")});
    add("object-defined-twice", bytesOf(twice));
    // Page 4 still names object 5 as its contents, but the table now leads to the dictionary.
    Parts twiceDifferently = sheets();
    twiceDifferently.objects.push_back({5, 0, "<< /Note (not the content) >>"});
    add("object-defined-twice-as-another-kind", bytesOf(twiceDifferently));
    Parts generations = sheets();
    for (int page : {4, 6, 8})
        object(generations, page).generation = 2;
    add("generation-mismatch", bytesOf(generations));

    auto lengths = [&](const char* name, const std::string& length) {
        Parts p = sheets();
        for (int content : {5, 7, 9}) {
            Object& o = object(p, content);
            // The first " >>" closes the stream's dictionary, so everything from there on is kept
            // and only the length changes.
            o.body = "<< /Length " + length + o.body.substr(o.body.find(" >>"));
        }
        add(name, bytesOf(p));
    };
    lengths("stream-length-too-short", "5");
    lengths("stream-length-past-end", "999999");
    return out;
}

} // namespace

std::vector<DamagedPdf> damagedPlanSets() {
    std::vector<DamagedPdf> all = pageTreeDamage();
    // The temporary list lives until the loop ends, so its entries can be moved out instead of
    // copied.
    for (DamagedPdf& d : fileDamage())
        all.push_back(std::move(d));
    return all;
}

} // namespace planset
