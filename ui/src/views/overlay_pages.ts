// The pages of an overlay: index pages first, then one page per sheet in sheet order.
import type { SheetRecord as Sheet } from "../records/takeoff_result";
import { sheetLabel } from "./format";

// 1 index page up to 26 sheets, then one more per 40 sheets or part of 40.
export function indexPageCount(sheetCount: number): number {
  return sheetCount <= 26 ? 1 : 1 + Math.ceil((sheetCount - 26) / 40);
}

// The overlay page that shows a result page (a location's `page`).
export function overlayPageOf(sheetPage: number, sheetCount: number): number {
  return indexPageCount(sheetCount) + sheetPage;
}

// The sheet list box's entry of every overlay page.
export function pageEntries(sheets: readonly Sheet[], pageCount: number): string[] {
  const indexPages = indexPageCount(sheets.length);
  return Array.from({ length: pageCount }, (_, i) => {
    if (i < indexPages) return indexPages > 1 ? `Index ${i + 1}` : "Index";
    const sheet = sheets[i - indexPages];
    return sheet ? sheetLabel(sheet) : `Page ${i + 1}`;
  });
}
