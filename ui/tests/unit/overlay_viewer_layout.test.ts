import { describe, expect, test } from "vitest";
import { framing, pageLayout, tileRect, tilesInView, viewerPixelRatio } from "../../src/views/tile_layout";
import { clampZoom, fitZoom, focusZoom, maxZoom, minZoom, wheelFactor, zoomIn, zoomOut, zoomText } from "../../src/views/zoom";
import {
  keepPageTurns,
  nextTurn,
  readPageTurns,
  rectToPaper,
  toPaper,
  toSheet,
  turnTransform,
  withTurns,
  type Turns,
} from "../../src/views/sheet_turns";
import type { TextStore } from "../../src/app/web_storage";

// A 34 × 22 in sheet in points.
const sheet = { width: 34 * 72, height: 22 * 72 };

describe("page layout", () => {
  test("zoom 1 fits the page's width into the stage inside its border", () => {
    const layout = pageLayout(sheet, 1002, 1, 1);
    expect(layout.width).toBe(1000);
    expect(layout.baseScale).toBeCloseTo(1000 / 2448, 4);
    expect(layout.rasterWidth).toBe(Math.floor(2448 * layout.scale));
  });

  test("the raster is drawn at the pixel ratio and shown at its size over the ratio", () => {
    const layout = pageLayout(sheet, 802, 8, 2);
    expect(layout.scale).toBeCloseTo((800 / 2448) * 8 * 2, 4);
    expect(layout.width).toBe(Math.floor(layout.rasterWidth / 2));
    expect(layout.baseScale).toBeCloseTo(layout.scale / 2, 10);
  });

  test.each([
    [undefined, 1],
    [0, 1],
    [Number.NaN, 1],
    [1.25, 1.25],
    [3, 2],
  ])("a device pixel ratio of %s draws at %s", (device, ratio) => {
    expect(viewerPixelRatio(device)).toBe(ratio);
  });

  test("scales stay within what the tile route draws", () => {
    expect(pageLayout({ width: 20000, height: 100 }, 100, 0.5, 1).scale).toBe(0.05);
    expect(pageLayout({ width: 10, height: 10 }, 4000, 8, 2).scale).toBe(32);
  });
});

describe("tiles in view", () => {
  test("only the tiles the view meets are asked for, nearest its centre first", () => {
    const layout = pageLayout(sheet, 802, 8, 1);
    const view = { left: 1000, top: 600, width: 800, height: 500 };
    const tiles = tilesInView(sheet, layout.scaleText, layout.baseScale, view, 512);
    const cols = new Set(tiles.map((t) => t.col));
    const rows = new Set(tiles.map((t) => t.row));
    expect([...cols].sort()).toEqual([1, 2, 3]);
    expect([...rows].sort()).toEqual([1, 2]);
    expect(tiles[0]).toMatchObject({ col: 2, row: 1 });
  });

  test("a view past the page's edge asks for no tile beyond it", () => {
    const layout = pageLayout(sheet, 802, 2, 1);
    const tiles = tilesInView(sheet, layout.scaleText, layout.baseScale, { left: 0, top: 0, width: 1e6, height: 1e6 }, 512);
    expect(tiles.length).toBe(Math.ceil(layout.rasterWidth / 512) * Math.ceil(layout.rasterHeight / 512));
    expect(tilesInView(sheet, layout.scaleText, layout.baseScale, { left: -900, top: 0, width: 800, height: 100 }, 512)).toEqual([]);
  });

  test("tiles of a coarser scale sit where the same part of the page sits at the current one", () => {
    const sharp = pageLayout(sheet, 802, 4, 1);
    const coarse = pageLayout(sheet, 802, 1, 1);
    const tile = { scaleText: coarse.scaleText, col: 0, row: 0 };
    const rect = tileRect(sheet, tile, sharp.baseScale, 512);
    expect(rect.width).toBeCloseTo(Math.min(512, coarse.rasterWidth) * (sharp.baseScale / coarse.scale), 6);
    const edge = tileRect(sheet, { scaleText: sharp.scaleText, col: 2, row: 0 }, sharp.baseScale, 512);
    expect(edge.left).toBe(1024);
    const last = Math.floor((sharp.rasterWidth - 1) / 512);
    expect(tileRect(sheet, { scaleText: sharp.scaleText, col: last, row: 0 }, sharp.baseScale, 512).width).toBe(
      sharp.rasterWidth - last * 512,
    );
  });
});

describe("framing a spot", () => {
  test("the box grows with the zoom above 2 and the stage scrolls to centre the spot", () => {
    const { box, scroll } = framing({ inX: 10, inY: 5 }, 2, 4, { width: 800, height: 600 });
    expect(box).toEqual({ left: 1440 - 80, top: 720 - 44, width: 160, height: 88 });
    expect(scroll).toEqual({ left: 1040, top: 420 });
  });

  test("a spot near the corner scrolls no further than the page's start", () => {
    const { box, scroll } = framing({ inX: 0.5, inY: 0.2 }, 1, 1, { width: 800, height: 600 });
    expect(scroll).toEqual({ left: 0, top: 0 });
    expect(box.width).toBe(80);
  });
});

describe("zoom", () => {
  test("steps by 1.5 between 0.5 and 8; a focus raises it to 2", () => {
    let zoom = 1;
    for (let i = 0; i < 10; i++) zoom = zoomIn(zoom);
    expect(zoom).toBe(maxZoom);
    for (let i = 0; i < 10; i++) zoom = zoomOut(zoom);
    expect(zoom).toBe(minZoom);
    expect(zoomText(zoomIn(1))).toBe("150%");
    expect(focusZoom(1.5)).toBe(2);
    expect(focusZoom(3.375)).toBe(3.375);
  });
});

describe("a turned sheet", () => {
  const paper = { width: 300, height: 200 };
  const turnsAll: Turns[] = [0, 1, 2, 3];

  // Where the browser puts a paper point under the turn's CSS transform (about the top-left
  // corner): rotate clockwise by the turns, then translate.
  function underTransform(point: { x: number; y: number }, turns: Turns) {
    const transform = turnTransform(turns, paper) ?? "";
    const shift = /translate\(([\d.]+)(?:px)?, ([\d.]+)(?:px)?\)/.exec(transform);
    const [dx, dy] = shift ? [Number(shift[1]), Number(shift[2])] : [0, 0];
    const angle = (turns * Math.PI) / 2;
    // Rounded, with −0 read as 0.
    return {
      x: Math.round(point.x * Math.cos(angle) - point.y * Math.sin(angle) + dx) + 0,
      y: Math.round(point.x * Math.sin(angle) + point.y * Math.cos(angle) + dy) + 0,
    };
  }

  test.each(turnsAll)("%i quarter turns: the transform, toSheet and toPaper agree, corner to corner", (turns) => {
    const sheetSize = turns % 2 ? { width: 200, height: 300 } : paper;
    for (const point of [
      { x: 0, y: 0 },
      { x: 300, y: 0 },
      { x: 0, y: 200 },
      { x: 120, y: 45 },
    ]) {
      const onSheet = toSheet(point, turns, paper);
      expect(onSheet).toEqual(underTransform(point, turns));
      expect(onSheet.x).toBeGreaterThanOrEqual(0);
      expect(onSheet.x).toBeLessThanOrEqual(sheetSize.width);
      expect(onSheet.y).toBeLessThanOrEqual(sheetSize.height);
      expect(toPaper(onSheet, turns, paper)).toEqual(point);
    }
  });

  test("a view of the turned sheet asks for the tiles of the paper under it", () => {
    // The sheet's top-left 100 × 50 after one turn is the paper's bottom-left 50 × 100.
    expect(rectToPaper({ left: 0, top: 0, width: 100, height: 50 }, 1, paper)).toEqual({ left: 0, top: 100, width: 50, height: 100 });
    expect(rectToPaper({ left: 0, top: 0, width: 100, height: 50 }, 2, paper)).toEqual({ left: 200, top: 150, width: 100, height: 50 });
  });

  test("zoom 1 fits the turned sheet's width; its framing centres the spot where it lands", () => {
    const page = { width: 2448, height: 1584 };
    const layout = pageLayout(page, 602, 1, 1, 1);
    expect(layout.sheetWidth).toBe(layout.height);
    expect(layout.sheetHeight).toBe(layout.width);
    expect(Math.abs(layout.sheetWidth - 600)).toBeLessThanOrEqual(1);
    const { scroll } = framing({ inX: 30, inY: 2 }, layout.baseScale, 1, { width: 300, height: 200 }, 1, layout);
    const spot = toSheet({ x: 30 * 72 * layout.baseScale, y: 2 * 72 * layout.baseScale }, 1, layout);
    expect(scroll).toEqual({ left: Math.max(0, spot.x - 150), top: Math.max(0, spot.y - 100) });
  });

  test("turns go round in quarters and are kept per version and page, unturned pages left out", () => {
    const kept = new Map<string, string>();
    const store: TextStore = {
      getItem: (key) => kept.get(key) ?? null,
      setItem: (key, value) => void kept.set(key, value),
      removeItem: (key) => void kept.delete(key),
    };
    expect([0, 1, 2, 3].map((t) => nextTurn(t as Turns))).toEqual([1, 2, 3, 0]);
    keepPageTurns(store, "set-a", 2, withTurns(withTurns({}, 4, 1), 6, 3));
    expect(readPageTurns(store, "set-a", 2)).toEqual({ 4: 1, 6: 3 });
    expect(readPageTurns(store, "set-a", 1)).toEqual({});
    keepPageTurns(store, "set-a", 2, withTurns(withTurns({ 4: 1 }, 4, 0), 6, 0));
    expect(kept.size).toBe(0);
    // What another program left under the key is read as far as it makes sense.
    kept.set("tessary.turns.set-a.v2", '{"3": 2, "x": 1, "5": 7}');
    expect(readPageTurns(store, "set-a", 2)).toEqual({ 3: 2 });
    kept.set("tessary.turns.set-a.v2", "not json");
    expect(readPageTurns(store, "set-a", 2)).toEqual({});
  });
});

describe("zooming like a plan viewer", () => {
  test("Fit shows a tall sheet whole and never zooms a short one past its width", () => {
    expect(fitZoom({ height: 1200 }, 600)).toBe(0.5);
    expect(fitZoom({ height: 400 }, 600)).toBe(1);
    // A very tall sheet fits below the usual lowest zoom, which then gives way to it.
    expect(fitZoom({ height: 3000 }, 600)).toBe(0.2);
    expect(clampZoom(0.1, 0.2)).toBe(0.2);
    expect(clampZoom(0.1, 1)).toBe(minZoom);
    expect(zoomOut(0.25, 0.2)).toBe(0.2);
  });

  test.each([
    // A mouse wheel's notch away zooms out by about a fifth, towards zooms in as much.
    [100, 0, 0.8187],
    [-100, 0, 1.2214],
    // Lines and pages are turned into pixels first; a huge delta is one big step.
    [3, 1, 0.9085],
    [1, 2, 0.5488],
    [5000, 0, 0.5488],
    // A trackpad pinch sends small deltas: small steps.
    [-4, 0, 1.008],
  ])("a wheel delta of %s (mode %i) zooms by %s", (delta, mode, factor) => {
    expect(wheelFactor(delta, mode)).toBeCloseTo(factor, 3);
  });
});
