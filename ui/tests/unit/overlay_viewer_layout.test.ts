import { describe, expect, test } from "vitest";
import { framing, pageLayout, tileRect, tilesInView, viewerPixelRatio } from "../../src/views/tile_layout";
import { focusZoom, maxZoom, minZoom, zoomIn, zoomOut, zoomText } from "../../src/views/zoom";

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
