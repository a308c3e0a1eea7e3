// The schedule's rows as the person asks for them: those whose mark or description holds the
// search text, in the order of the column they sorted by.
import type { ItemRecord as Item } from "../records/takeoff_result";
import { categoryInfo } from "./categories";

export type ScheduleColumn =
  | "n"
  | "mark"
  | "description"
  | "quantity"
  | "unit"
  | "status"
  | "type"
  | "dimensions"
  | "spec"
  | "sheets";

export type SortDirection = "ascending" | "descending";

export interface ScheduleOrder {
  column: ScheduleColumn;
  direction: SortDirection;
}

// The result's own order.
export const resultOrder: ScheduleOrder = { column: "n", direction: "ascending" };

// Sorting by a column: ascending first, the other way on the next choice of the same column.
export function nextOrder(order: ScheduleOrder, column: ScheduleColumn): ScheduleOrder {
  if (order.column !== column) return { column, direction: "ascending" };
  return { column, direction: order.direction === "ascending" ? "descending" : "ascending" };
}

// Whether the item's mark or description holds the search text, in any letter case.
export function matchesSearch(item: Pick<Item, "mark" | "description">, search: string): boolean {
  const wanted = search.trim().toLowerCase();
  return wanted === "" || item.mark.toLowerCase().includes(wanted) || item.description.toLowerCase().includes(wanted);
}

// Texts compare as people read them: digits as numbers (CB-2 before CB-10), letter case aside.
const collator = new Intl.Collator("en-US", { numeric: true, sensitivity: "base" });

function textOf(item: Item, column: Exclude<ScheduleColumn, "n" | "quantity">): string {
  switch (column) {
    case "mark":
      return item.mark;
    case "description":
      return item.description;
    case "unit":
      return item.unit;
    case "status":
      return item.status === "VERIFY" ? "VERIFY" : "Counted";
    case "type":
      return categoryInfo(item.category).label;
    case "dimensions":
      return item.dimensions;
    case "spec":
      return item.spec;
    case "sheets":
      return item.sheets.join(", ");
  }
}

// Orders two items by a column, ascending; empty texts last whichever way, ties by number.
function compare(a: Item, b: Item, order: ScheduleOrder): number {
  const sign = order.direction === "ascending" ? 1 : -1;
  const { column } = order;
  if (column === "n") return sign * (a.n - b.n);
  if (column === "quantity") return sign * (a.quantity - b.quantity) || a.n - b.n;
  const left = textOf(a, column);
  const right = textOf(b, column);
  if (left === "" || right === "") return (left === "" ? 1 : 0) - (right === "" ? 1 : 0) || a.n - b.n;
  return sign * collator.compare(left, right) || a.n - b.n;
}

export function scheduleRows(items: readonly Item[], search: string, order: ScheduleOrder): Item[] {
  return items.filter((item) => matchesSearch(item, search)).sort((a, b) => compare(a, b, order));
}
