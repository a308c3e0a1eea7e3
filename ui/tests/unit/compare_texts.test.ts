import { describe, expect, test } from "vitest";
import { countsByKind, countText, sheetCentre, versionPair } from "../../src/views/compare_texts";
import type { ChangeCounts, ItemSide } from "../../src/records/comparison";

const none: ChangeCounts = {
  sheetsAdded: 0,
  sheetsRemoved: 0,
  sheetsRevised: 0,
  sheetsUnchecked: 0,
  itemsChanged: 0,
  itemsNew: 0,
  itemsGone: 0,
  conflictsNew: 0,
  conflictsResolved: 0,
  conflictsOpen: 0,
  totalsChanged: 0,
};

function side(quantity: number, unit: string, quantityKnown = true): ItemSide {
  const loc = { page: 0, sheet: "C1.0", x: 0, y: 0, x0: 0, y0: 0, x1: 0, y1: 0, inX: 0, inY: 0, text: "" };
  return { n: 1, quantity, quantityKnown, unit, status: "OK", loc };
}

describe("texts of the compare view", () => {
  test.each([
    [side(4, "EA"), "4 EA"],
    [side(1140, "LF"), "1,140 LF"],
    [side(0, "SY", false), "to measure"],
  ])("a count reads %#", (given, text) => {
    expect(countText(given)).toBe(text);
  });

  test("counts by kind leave out the kinds that did not happen and count in words", () => {
    expect(countsByKind(none)).toEqual([]);
    expect(
      countsByKind({ ...none, sheetsRevised: 3, sheetsAdded: 1, itemsChanged: 2, conflictsResolved: 1, conflictsOpen: 6, sheetsUnchecked: 1 }),
    ).toEqual(["1 sheet added", "3 sheets revised", "2 counts changed", "1 conflict resolved"]);
  });

  test("the older version is always the first, whichever is shown", () => {
    expect(versionPair(2, 1)).toEqual({ older: 1, newer: 2 });
    expect(versionPair(1, 3)).toEqual({ older: 1, newer: 3 });
  });

  test("a whole sheet is shown at its middle", () => {
    const centre = sheetCentre({ page: 4, number: "C1.0", title: "", scale: null, kind: "vector", widthIn: 34, heightIn: 22, label: "C1.0" });
    expect([centre.page, centre.sheet, centre.inX, centre.inY]).toEqual([4, "C1.0", 17, 11]);
  });
});
