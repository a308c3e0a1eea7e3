import { describe, expect, test } from "vitest";
import type { ContourLine, ElevationPoint, SiteModel, UnplacedItem } from "../../src/records/site_model";
import type { CounterRow } from "../../src/walk/running_display";
import {
  captionOpacity,
  captionPlace,
  drawWalkOverlay,
  overlayLayout,
  unplacedListLines,
  unplacedListPlace,
  walkOverlay,
} from "../../src/walk/walk_overlay";

const contour: ContourLine = { z: 100, pts: [0, 0, 1, 1], sheet: "C-3" };
const elevation: ElevationPoint = { x: 0, y: 0, z: 100, kind: "spot", sheet: "C-3" };

function unplacedItem(n: number, description: string): UnplacedItem {
  return { n, description, sheet: "C-9", why: "drawn only on C-9", category: "drainage", quantity: 1, unit: "EA", quantityKnown: true, work: "new" };
}

// The fifth is the widest line the list shows; the sixth, not shown, is wider still.
const descriptions = ["Inlet A", "Inlet B", "Manhole 3", "Headwall", "Concrete headwall with trash rack", "Riprap apron at the outfall of the pond", "Flared end section"];

function siteModel(extra: Partial<SiteModel> = {}): SiteModel {
  return {
    source: { sheets: ["C-2", "C-3"], feetPerInch: 20 }, bounds: { x0: 0, y0: 0, x1: 100, y1: 100 },
    grid: { nx: 1, ny: 1, z: [0] }, zmin: 0, zmax: 0, elevations: [], contours: [], pond: null,
    placed: [], unplaced: [], counts: [], notes: [], plate: null, landmarks: [], pondPlan: null, ties: [], ...extra,
  };
}

// Layout numbers to 6 decimals, so products like 0.62 × 15 compare exactly.
function tidy<T>(value: T): T {
  return JSON.parse(JSON.stringify(value, (_, v: unknown) => (typeof v === "number" ? Math.round(v * 1e6) / 1e6 : v))) as T;
}

// Ten pixels a character.
const measure = (line: string): number => line.length * 10;

describe("the overlay's texts", () => {
  test.each([
    [
      "the plate names the sheet",
      siteModel({
        plate: { label: "C-3 Grading", page: 3, overlayPage: 4, widthFt: 100, heightFt: 80 },
        contours: [contour, contour, contour],
        elevations: Array.from({ length: 14 }, () => elevation),
      }),
      "C-3 Grading · 3 contour lines, 14 elevations at 1\" = 20'",
    ],
    [
      "without a plate the first frame sheet does; the scale keeps its decimals",
      siteModel({ source: { sheets: ["C-2", "C-3"], feetPerInch: 2.5 } }),
      "C-2 · 0 contour lines, 0 elevations at 1\" = 2.5'",
    ],
  ])("%s", (_, model, sub) => {
    const overlay = walkOverlay(model, "Lakeside Lot F", 30);
    expect(overlay.sub).toBe(sub);
    expect(overlay.title).toBe("Lakeside Lot F");
    expect(overlay.foot).toBe("Tessary · Powered by Verdane");
  });

  test("the overlay keeps every unplaced description; the list shows five, between its count and where to read on", () => {
    const model = siteModel({ unplaced: descriptions.map((d, i) => unplacedItem(i + 1, d)) });
    expect(walkOverlay(model, "", 30).unplaced).toEqual(descriptions);
    expect(unplacedListLines(descriptions)).toEqual(["7 items counted, not drawn:", ...descriptions.slice(0, 5), "See truth panel."]);
  });
});

describe("overlay layout", () => {
  test.each([
    {
      cut: "1080p with 3 counter rows",
      width: 1920,
      height: 1080,
      rows: 3,
      layout: {
        k: 1, q: 1, qPrime: 1, qDoublePrime: 1, margin: 54, bandHeight: 120,
        title: { x: 54, y: 24, size: 46 },
        sub: { x: 54, y: 78, size: 21 },
        counter: {
          panel: { x: 54, y: 836, width: 560, height: 190 }, rowHeight: 34, header: { x: 68, y: 848, size: 20 },
          rowSize: 22, rowTops: [882, 916, 950], labelX: 68, displayRight: 600,
        },
        footer: { x: 1866, y: 1044, size: 18 },
        mark: { centreX: 1851, centreY: 1007, radius: 15, letterSize: 19, letterTop: 997.7 },
        caption: { size: 34, top: 799.2 },
        unplaced: { top: 238, size: 20, lineHeight: 27 },
      },
      caption: { x: 760, box: { x: 722.2, y: 789.68, width: 475.6, height: 51 } },
    },
    {
      cut: "phone with 12 counter rows",
      width: 1080,
      height: 1920,
      rows: 12,
      layout: {
        k: 0.5625, q: 1.5, qPrime: 1.4, qDoublePrime: 1.6, margin: 30, bandHeight: 108,
        // 24 k and 40 k q′ are exact halves and round up.
        title: { x: 30, y: 14, size: 39 },
        sub: { x: 30, y: 61, size: 18 },
        counter: {
          panel: { x: 30, y: 1483, width: 1020, height: 407 }, rowHeight: 29, header: { x: 38, y: 1490, size: 17 },
          rowSize: 19, labelX: 38, displayRight: 1042,
        },
        footer: { x: 1050, y: 1900, size: 15 },
        mark: { centreX: 1038, centreY: 1875, radius: 12, letterSize: 15, letterTop: 1867.56 },
        caption: { size: 32, top: 1152 },
        unplaced: { top: 422, size: 17, lineHeight: 22.95 },
      },
      caption: { x: 340, box: { x: 319, y: 1143.04, width: 442, height: 48 } },
    },
  ])("$cut", ({ width, height, rows, layout, caption }) => {
    const laid = overlayLayout(width, height, rows);
    expect(tidy(laid)).toMatchObject(layout);
    const { rowTops, rowHeight } = laid.counter;
    expect([rowTops.length, rowTops[0], rowTops.at(-1)]).toEqual([rows, layout.counter.header.y + rowHeight, layout.counter.header.y + rows * rowHeight]);
    expect(tidy(captionPlace(laid, 400))).toEqual(caption);
  });

  test.each([
    ["1080p", 1920, 1080, { x: 1482, box: { x: 1472, y: 228, width: 404, height: 209 }, first: 238, last: 400 }],
    ["phone", 1080, 1920, { x: 690, box: { x: 684.375, y: 416.375, width: 371.25, height: 171.9 }, first: 422, last: 559.7 }],
  ])("the %s unplaced list fits its widest shown line and hangs from the right margin", (_, width, height, expected) => {
    const lines = unplacedListLines(descriptions);
    const place = tidy(unplacedListPlace(overlayLayout(width, height, 0), lines, measure));
    expect({ x: place.x, box: place.box, first: place.lineTops[0], last: place.lineTops.at(-1) }).toEqual(expected);
  });
});

describe("caption opacity", () => {
  const beat = { at: 3, until: 7 };
  test.each([
    ["the beat's first frame", beat, 3, 0.55],
    ["fading in", beat, 3.011, 0.6],
    ["full once 0.099 s in", beat, 3.099, 1],
    ["the middle", beat, 5, 1],
    ["fading out", beat, 6.989, 0.6],
    ["the beat's end", beat, 7, 0.55],
    ["past the end of the last beat, held at the floor", beat, 8, 0.55],
    ["the last frame of a 30 s walk", { at: 27, until: 30.01 }, 30, 0.595455],
  ])("%s", (_, b, t, opacity) => {
    expect(captionOpacity(b, t)).toBeCloseTo(opacity, 6);
  });
});

interface DrawnText {
  text: string;
  x: number;
  y: number;
  font: string;
  colour: string;
  align: string;
  baseline: string;
  alpha: number;
}

// Records what is written and filled; every character measures 10 px.
class RecordingContext {
  font = "";
  fillStyle = "";
  textAlign = "start";
  textBaseline = "alphabetic";
  globalAlpha = 1;
  texts: DrawnText[] = [];
  rects: { x: number; y: number; width: number; height: number; fill: string; alpha: number }[] = [];

  fillText(text: string, x: number, y: number): void {
    const { font, fillStyle: colour, textAlign: align, textBaseline: baseline, globalAlpha: alpha } = this;
    this.texts.push({ text, x, y, font, colour, align, baseline, alpha });
  }
  fillRect(x: number, y: number, width: number, height: number): void {
    this.rects.push({ x, y, width, height, fill: this.fillStyle, alpha: this.globalAlpha });
  }
  measureText(text: string): { width: number } {
    return { width: measure(text) };
  }
  save(): void {}
  restore(): void {}
  beginPath(): void {}
  arc(): void {}
  fill(): void {}
}

describe("drawing the overlay", () => {
  const rows: CounterRow[] = [
    { category: "drainage", label: "Drainage structures", display: "4 EA", done: true },
    { category: "asphalt", label: "Asphalt paving", display: "—", done: false },
  ];
  const withUnplaced = siteModel({
    contours: [contour, contour, contour],
    unplaced: descriptions.slice(0, 2).map((d, i) => unplacedItem(i + 1, d)),
  });

  function draw(model: SiteModel, t: number, width = 1920, height = 1080): RecordingContext {
    const context = new RecordingContext();
    drawWalkOverlay(context as unknown as CanvasRenderingContext2D, walkOverlay(model, "Lakeside Lot F", 30), width, height, t, rows, 5, 12);
    return context;
  }

  test.each([
    ["before its beat", withUnplaced, 23.9, false],
    ["once its beat starts", withUnplaced, 24, true],
    ["with nothing unplaced", siteModel(), 29, false],
  ])("the unplaced list %s: drawn %s", (_, model, t, drawn) => {
    expect(draw(model, t).texts.some((text) => text.text === "See truth panel.")).toBe(drawn);
  });

  test("a frame fading into the ground beat: brand fonts, the counter header in gold, the caption and its box at the fade", () => {
    const context = draw(withUnplaced, 3.011);
    const find = (text: string) => context.texts.find((drawn) => drawn.text === text);
    const newsreader = "500 46px Newsreader, Georgia, serif";
    expect(find("Lakeside Lot F")).toMatchObject({ x: 54, y: 24, font: newsreader, colour: "#F7F4EC" });
    expect(find("5 of 12 items placed")).toMatchObject({ x: 68, y: 882, font: '400 20px "Geist Sans", system-ui, sans-serif', colour: "#C9A227" });
    expect(find("4 EA")).toMatchObject({ x: 600, y: 916, align: "right", colour: "#FFFFFF" });
    expect(find("Tessary · Powered by Verdane")).toMatchObject({ x: 1866, y: 1044, align: "right", colour: "#8A8577" });
    const caption = find("Ground from 3 contour lines.");
    expect(caption).toMatchObject({ x: 820, font: "500 34px Newsreader, Georgia, serif", colour: "#F7F4EC" });
    expect(caption?.alpha).toBeCloseTo(0.6, 6);
    const box = context.rects.find((rect) => rect.fill === "#0A0A0A");
    expect(tidy(box)).toMatchObject({ x: 782.2, y: 789.68, width: 355.6, height: 51 });
    expect(box?.alpha).toBeCloseTo(0.78 * 0.6, 6);
    expect(context.texts.every((drawn) => drawn.baseline === "top")).toBe(true);
  });
});
