import { describe, expect, test } from "vitest";
import { hitOnSheet } from "../../src/views/sheet_hits";
import { pickOnSheet, type Picking } from "../../src/views/picking";
import type { ConflictRecord as Conflict, ItemRecord as Item, LocationRecord as Location } from "../../src/records/takeoff_result";

// A spot at (inX, inY) on result page `page` whose text box is `w` × `h` points.
function loc(page: number, inX: number, inY: number, w = 36, h = 10): Location {
  const x = inX * 72;
  const y = inY * 72;
  return { page, sheet: `C-${page + 1}`, x, y, x0: x - w / 2, y0: y - h / 2, x1: x + w / 2, y1: y + h / 2, inX, inY, text: "" };
}

function item(n: number, locs: Location[]): Item {
  return {
    key: `k${n}`, mark: `CB-${n}`, category: "drainage", description: "Catch basin", dimensions: "", spec: "", quantity: 1,
    quantityKnown: true, work: "new", unit: "EA", sheets: [], locs, status: "OK", reason: "", source: "tag", n,
  };
}

const conflict: Conflict = {
  id: "C-01", kind: "label", attribute: "Rim elevation", subject: "CB-1", headline: "", why: "", delta: "", severity: "high",
  values: [{ value: "812.4", display: "812.4", locs: [loc(0, 20, 10)] }],
};
const items = [item(1, [loc(0, 10, 5), loc(1, 10, 5)]), item(2, [loc(0, 12, 5)]), item(3, [loc(0, 20, 10)])];

describe("a click on a sheet", () => {
  test.each([
    // On an item's box, or just beside it.
    [0, 10, 5, { kind: "item", n: 1 }],
    [0, 10.3, 5.05, { kind: "item", n: 1 }],
    [0, 11.9, 5, { kind: "item", n: 2 }],
    // The same spot on another page is that page's.
    [1, 10, 5, { kind: "item", n: 1 }],
    // An item and a conflict reading on one spot: the item.
    [0, 20, 10, { kind: "item", n: 3 }],
    // Nowhere near anything.
    [0, 15, 8, null],
    [2, 10, 5, null],
  ])("page %i at %s in, %s in picks %j", (page, inX, inY, picked) => {
    expect(hitOnSheet(items, [conflict], page, inX, inY)?.selection ?? null).toEqual(picked);
  });

  test("a conflict reading alone is picked as the conflict, framed where it was clicked without moving the view", () => {
    const hit = hitOnSheet([], [conflict], 0, 20.1, 10);
    expect(hit?.selection).toEqual({ kind: "conflict", id: "C-01" });
    const before: Picking = { view: "overlay", selection: null, focus: null };
    expect(pickOnSheet(before, hit!)).toEqual({
      view: "overlay",
      selection: { kind: "conflict", id: "C-01" },
      focus: { page: 0, inX: 20, inY: 10, tone: "flag", onSheet: true },
    });
  });
});
