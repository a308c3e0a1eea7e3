// The overlay's page labels: the index pages get their own, the sheets keep theirs.
#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include <new>

#include "deliverables/overlay/sheet_marks.hpp"

namespace tessary::overlay {

namespace {

// "Index 1", "Index 2" …: the prefix "Index " and decimal numbers from 1.
QPDFObjectHandle indexLabel() {
    QPDFObjectHandle label = QPDFObjectHandle::newDictionary();
    label.replaceKey("/P", QPDFObjectHandle::newUnicodeString("Index "));
    label.replaceKey("/S", QPDFObjectHandle::newName("/D"));
    label.replaceKey("/St", QPDFObjectHandle::newInteger(1));
    return label;
}

} // namespace

void labelIndexPages(QPDF& pdf, int indexPages, int sheetPages) {
    QPDFPageLabelDocumentHelper labels(pdf);
    if (!labels.hasPageLabels()) return;
    QPDFObjectHandle root = pdf.getRoot();
    try {
        std::vector<QPDFObjectHandle> nums = {QPDFObjectHandle::newInteger(0), indexLabel()};
        // Each sheet's label as it was, its range starting after the index pages.
        if (sheetPages > 0) labels.getLabelsForPageRange(0, sheetPages - 1, indexPages, nums);
        QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
        tree.replaceKey("/Nums", QPDFObjectHandle::newArray(nums));
        root.replaceKey("/PageLabels", tree);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A label tree too damaged to read would label every page wrongly once the index pages
        // stand in front: without it, readers number the pages as they are.
        root.removeKey("/PageLabels");
    }
}

} // namespace tessary::overlay
