// Where the overlay viewer puts a page and its tiles. The page is laid out at the base scale
// (stage width − 2 over the sheet's width as turned, times the zoom) in CSS pixels per point and
// drawn at that scale times the pixel ratio; the service cuts the page's raster into square
// tiles, and the viewer turns the paper they make up when the sheet is turned.
import { toSheet, turnedSize, type Turns } from "./sheet_turns";

export interface PageSize {
  width: number;
  height: number;
}

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface PageLayout {
  // Raster pixels per point, as the tile addresses name it.
  scale: number;
  scaleText: string;
  pixelRatio: number;
  // CSS pixels per point: the raster scale over the pixel ratio.
  baseScale: number;
  rasterWidth: number;
  rasterHeight: number;
  // The paper's displayed size in CSS pixels, as the service draws the page.
  width: number;
  height: number;
  // The sheet's displayed size once the paper is turned.
  sheetWidth: number;
  sheetHeight: number;
}

export interface TileAddress {
  scaleText: string;
  col: number;
  row: number;
}

// Scales the tile route accepts.
export const smallestScale = 0.05;
export const largestScale = 32;
const scaleDecimals = 4;

// The device pixel ratio the viewer draws for: 1 when unknown, at most 2.
export function viewerPixelRatio(devicePixelRatio: number | undefined): number {
  if (!devicePixelRatio || !Number.isFinite(devicePixelRatio) || devicePixelRatio <= 0) return 1;
  return Math.min(2, devicePixelRatio);
}

// A raster scale as a tile address writes it, rounded so that stages a hair apart share tiles.
function scaleTextOf(scale: number): string {
  const held = Math.min(largestScale, Math.max(smallestScale, scale));
  return held.toFixed(scaleDecimals);
}

// The raster of a page at `scale` pixels per point, rounded down.
export function rasterSize(page: PageSize, scale: number): { width: number; height: number } {
  return { width: Math.floor(page.width * scale), height: Math.floor(page.height * scale) };
}

export function pageLayout(page: PageSize, stageWidth: number, zoom: number, pixelRatio: number, turns: Turns = 0): PageLayout {
  const wanted = (Math.max(1, stageWidth - 2) / turnedSize(page, turns).width) * zoom * pixelRatio;
  const scaleText = scaleTextOf(wanted);
  const scale = Number(scaleText);
  const raster = rasterSize(page, scale);
  const paper = { width: Math.floor(raster.width / pixelRatio), height: Math.floor(raster.height / pixelRatio) };
  const sheet = turnedSize(paper, turns);
  return {
    scale,
    scaleText,
    pixelRatio,
    baseScale: scale / pixelRatio,
    rasterWidth: raster.width,
    rasterHeight: raster.height,
    ...paper,
    sheetWidth: sheet.width,
    sheetHeight: sheet.height,
  };
}

// The tiles of the page drawn at `scaleText` that meet `view` (CSS pixels on the paper laid out
// at `baseScale`), widened by `margin` CSS pixels on every side, nearest the view's centre first.
export function tilesInView(
  page: PageSize,
  scaleText: string,
  baseScale: number,
  view: Rect,
  tileSize: number,
  margin = 0,
): TileAddress[] {
  const scale = Number(scaleText);
  const raster = rasterSize(page, scale);
  const toRaster = scale / baseScale;
  const left = Math.max(0, (view.left - margin) * toRaster);
  const top = Math.max(0, (view.top - margin) * toRaster);
  const right = Math.min(raster.width, (view.left + view.width + margin) * toRaster);
  const bottom = Math.min(raster.height, (view.top + view.height + margin) * toRaster);
  if (right <= left || bottom <= top) return [];
  const tiles: TileAddress[] = [];
  for (let row = Math.floor(top / tileSize); row * tileSize < bottom; row++)
    for (let col = Math.floor(left / tileSize); col * tileSize < right; col++) tiles.push({ scaleText, col, row });
  const centreX = ((view.left + view.width / 2) * toRaster) / tileSize - 0.5;
  const centreY = ((view.top + view.height / 2) * toRaster) / tileSize - 0.5;
  const distance = (t: TileAddress) => Math.hypot(t.col - centreX, t.row - centreY);
  return tiles.sort((a, b) => distance(a) - distance(b));
}

// Where a tile drawn at its own scale sits on the paper laid out at `baseScale`, in CSS pixels.
export function tileRect(page: PageSize, tile: TileAddress, baseScale: number, tileSize: number): Rect {
  const scale = Number(tile.scaleText);
  const raster = rasterSize(page, scale);
  const x = tile.col * tileSize;
  const y = tile.row * tileSize;
  const toCss = baseScale / scale;
  return {
    left: x * toCss,
    top: y * toCss,
    width: Math.max(0, Math.min(tileSize, raster.width - x)) * toCss,
    height: Math.max(0, Math.min(tileSize, raster.height - y)) * toCss,
  };
}

export interface Framing {
  box: Rect;
  scroll: { left: number; top: number };
}

// The framing box around a spot `inX` in right and `inY` in down (on the paper, which turns
// with the sheet), and the stage scroll that centres it on the sheet turned `turns` times.
export function framing(
  spot: { inX: number; inY: number },
  baseScale: number,
  zoom: number,
  stage: { width: number; height: number },
  turns: Turns = 0,
  paper: PageSize = { width: 0, height: 0 },
): Framing {
  const x = spot.inX * 72 * baseScale;
  const y = spot.inY * 72 * baseScale;
  const k = Math.max(1, zoom / 2);
  const onSheet = toSheet({ x, y }, turns, paper);
  return {
    box: { left: x - 40 * k, top: y - 22 * k, width: 80 * k, height: 44 * k },
    scroll: { left: Math.max(0, onSheet.x - stage.width / 2), top: Math.max(0, onSheet.y - stage.height / 2) },
  };
}
