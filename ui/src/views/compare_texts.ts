// Texts and places of the compare view: how a count reads, what each kind of change is called,
// the counts by kind, and the spot a sheet change links to.
import type { ChangeCounts, ItemChange, ItemSide } from "../records/comparison";
import type { LocationRecord as Location, SheetRecord as Sheet } from "../records/takeoff_result";
import { usNumber } from "./format";

// "4 EA", "1,140 LF", or "to measure".
export function countText(side: ItemSide): string {
  return side.quantityKnown ? `${usNumber(side.quantity)} ${side.unit}` : "to measure";
}

export function itemName(change: Pick<ItemChange, "mark" | "description">): string {
  return change.mark ? `${change.mark} ${change.description}` : change.description;
}

function counted(n: number, one: string, many: string): string {
  return `${n} ${n === 1 ? one : many}`;
}

// One short phrase per kind of change that happened, in the order the view lists them.
export function countsByKind(counts: ChangeCounts): string[] {
  const kinds: [number, string, string][] = [
    [counts.sheetsAdded, "sheet added", "sheets added"],
    [counts.sheetsRemoved, "sheet removed", "sheets removed"],
    [counts.sheetsRevised, "sheet revised", "sheets revised"],
    [counts.itemsChanged, "count changed", "counts changed"],
    [counts.itemsNew, "new item", "new items"],
    [counts.itemsGone, "item gone", "items gone"],
    [counts.conflictsNew, "new conflict", "new conflicts"],
    [counts.conflictsResolved, "conflict resolved", "conflicts resolved"],
  ];
  return kinds.filter(([n]) => n > 0).map(([n, one, many]) => counted(n, one, many));
}

// The middle of a sheet, for links to a whole sheet rather than a spot on it.
export function sheetCentre(sheet: Sheet): Location {
  const inX = Math.round(sheet.widthIn * 5) / 10;
  const inY = Math.round(sheet.heightIn * 5) / 10;
  return { page: sheet.page, sheet: sheet.label, x: 0, y: 0, x0: 0, y0: 0, x1: 0, y1: 0, inX, inY, text: "" };
}

// The older and the newer of two version numbers.
export function versionPair(shown: number, other: number): { older: number; newer: number } {
  return { older: Math.min(shown, other), newer: Math.max(shown, other) };
}
