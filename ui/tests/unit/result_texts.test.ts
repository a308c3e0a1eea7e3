import { describe, expect, test } from "vitest";
import { locationLabel, sheetLabel, sizeText, titleCase, usNumber } from "../../src/views/format";
import { indexPageCount, overlayPageOf, pageEntries } from "../../src/views/overlay_pages";
import { categoryInfo, cssColor } from "../../src/views/categories";
import { savedCopyName } from "../../src/views/deliverables";
import type { SheetRecord as Sheet } from "../../src/records/takeoff_result";

function sheet(page: number, label: string, title = ""): Sheet {
  return { page, number: label, title, scale: null, kind: "vector", widthIn: 34, heightIn: 22, label };
}

describe("texts of the result views", () => {
  test.each([
    [1048576, "1.00 MB"],
    [1048577, "1.0 MB"],
    [524288, "0.50 MB"],
    [0, "0.00 MB"],
  ])("%i bytes read %s", (bytes, text) => {
    expect(sizeText(bytes)).toBe(text);
  });


  test("quantities carry digit grouping and at most three decimals", () => {
    expect(usNumber(1234567.891)).toBe("1,234,567.891");
    expect(usNumber(2.0004)).toBe("2");
    expect(usNumber(1.0005)).toBe("1.001");
    expect(usNumber(40)).toBe("40");
  });

  test("a sheet's viewer label title-cases its title; locations read with one decimal", () => {
    expect(sheetLabel(sheet(0, "C-101", "SITE GRADING PLAN"))).toBe("C-101 · Site Grading Plan");
    expect(sheetLabel(sheet(0, "Page 3"))).toBe("Page 3");
    expect(titleCase("storm  drain\tPROFILE 2a")).toBe("Storm  Drain\tProfile 2a");
    expect(locationLabel({ sheet: "C-3", inX: 12, inY: 0.04 })).toBe("C-3 · 12.0 in right, 0.0 in down");
  });

  test("a category's colour is each fraction × 255, halves upward; unknown keys read as Other", () => {
    expect(cssColor(categoryInfo("drainage").color)).toBe("rgb(31, 77, 140)");
    expect(cssColor(categoryInfo("signs").color)).toBe("rgb(217, 140, 31)");
    expect(categoryInfo("nonsense").label).toBe("Other");
  });

  test("saved copies are named after the plan set and its version", () => {
    expect(savedCopyName("Lakeside Lot F", 2, "Schedule.xlsx")).toBe("Lakeside Lot F v2 — Schedule.xlsx");
  });
});

describe("pages of the overlay", () => {
  test.each([
    [1, 1],
    [26, 1],
    [27, 2],
    [66, 2],
    [67, 3],
    [300, 8],
  ])("%i sheets have %i index pages", (sheets, pages) => {
    expect(indexPageCount(sheets)).toBe(pages);
  });

  test("the sheet list names index pages, then sheets, then pages beyond the sheets", () => {
    const one = [sheet(0, "C-101", "SITE GRADING PLAN"), sheet(1, "C-102")];
    expect(pageEntries(one, 4)).toEqual(["Index", "C-101 · Site Grading Plan", "C-102", "Page 4"]);
    const many = Array.from({ length: 27 }, (_, i) => sheet(i, `S-${i + 1}`));
    const entries = pageEntries(many, 29);
    expect(entries.slice(0, 3)).toEqual(["Index 1", "Index 2", "S-1"]);
    expect(overlayPageOf(0, 27)).toBe(2);
    expect(entries[overlayPageOf(26, 27)]).toBe("S-27");
  });
});
