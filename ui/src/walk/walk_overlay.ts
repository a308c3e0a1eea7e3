// What the flyover video draws over each 3D frame: the title band, the running counter, the list
// of items that could not be placed, the footer, the mark and the caption. The layout is worked
// out apart from the drawing so that every number of it can be checked without a canvas.
import type { SiteModel } from "../records/site_model";
import type { CounterRow } from "./running_display";
import { currentBeat, isShown, walkBeats, walkCaption, type Beat } from "./timeline";
import { walkNumber } from "./walk_number";
import { gold, sansFamily, serifFamily } from "./walk_type";

export interface WalkOverlay {
  title: string;
  sub: string;
  foot: string;
  beats: readonly Beat[];
  seconds: number;
  // Descriptions of the items that could not be placed, in the model's order.
  unplaced: readonly string[];
}

type OverlayModel = Pick<SiteModel, "source" | "plate" | "contours" | "elevations" | "placed" | "unplaced" | "counts" | "landmarks">;

const overlayFoot = "Tessary · Powered by Verdane";

// "C-3 Grading · 42 contour lines, 118 elevations at 1" = 20'"
export function overlaySub(model: Pick<SiteModel, "source" | "plate" | "contours" | "elevations">): string {
  const sheet = model.plate?.label ?? model.source.sheets[0];
  const ground = `${model.contours.length} contour lines, ${model.elevations.length} elevations at 1" = ${walkNumber(model.source.feetPerInch)}'`;
  return sheet ? `${sheet} · ${ground}` : ground;
}

export function walkOverlay(model: OverlayModel, title: string, seconds: number): WalkOverlay {
  return {
    title,
    sub: overlaySub(model),
    foot: overlayFoot,
    beats: walkBeats(model, seconds),
    seconds,
    unplaced: model.unplaced.map((item) => item.description),
  };
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

// Where a line of text goes: its left edge (or right edge, for right-aligned text), its top and
// its font size in pixels.
export interface TextPlace {
  x: number;
  y: number;
  size: number;
}

export interface CounterLayout {
  panel: Rect;
  rowHeight: number;
  header: TextPlace;
  rowSize: number;
  rowTops: number[];
  labelX: number;
  displayRight: number;
}

export interface MarkLayout {
  centreX: number;
  centreY: number;
  radius: number;
  letterSize: number;
  letterTop: number;
}

export interface OverlayLayout {
  width: number;
  height: number;
  // k scales everything to the surface's width; in portrait q enlarges the text, q′ the sub-line's
  // drop, the mark and the caption, q″ the top band.
  k: number;
  q: number;
  qPrime: number;
  qDoublePrime: number;
  margin: number;
  bandHeight: number;
  title: TextPlace;
  sub: TextPlace;
  counter: CounterLayout;
  // x is the right edge.
  footer: TextPlace;
  mark: MarkLayout;
  caption: { size: number; top: number };
  unplaced: { top: number; size: number; lineHeight: number };
}

const baseWidth = 1920;
const portraitQ = 1.5;
const portraitQPrime = 1.4;
const portraitQDoublePrime = 1.6;
const marginShare = 0.028;
const bandBase = 120;
const titleBase = 46;
const titleTopBase = 24;
const subBase = 21;
const subTopBase = 78;
const rowHeightBase = 34;
const panelLandscapeWidthBase = 560;
const panelPaddingBase = 14;
const panelTopPaddingBase = 12;
const headerBase = 20;
const rowBase = 22;
const footerBase = 18;
const footerRiseBase = 30;
const footerDropBase = 6;
const markRadiusBase = 15;
const markRiseBase = 58;
const markLetterShare = 1.25;
const markLetterRise = 0.62;
const captionPortraitBase = 40;
const captionLandscapeBase = 34;
const captionPortraitTop = 0.6;
const captionLandscapeTop = 0.74;
const unplacedTopShare = 0.22;
const unplacedBase = 20;
const unplacedLineSpacing = 1.35;
const unplacedPaddingBase = 10;
const unplacedShown = 5;
const captionFadeSeconds = 0.22;
const captionFloor = 0.55;
const captionPaddingShare = 0.7;
const captionBoxRise = 0.28;
const captionBoxHeight = 1.5;

// Whole pixels, halves up. Products such as 40 × 0.5625 × 1.4 come out a hair under the half they
// stand for, so a tolerance keeps them from rounding down.
function px(value: number): number {
  return Math.round(value + 1e-9);
}

export function isPortrait(width: number, height: number): boolean {
  return width < height;
}

function counterLayout(width: number, height: number, k: number, q: number, margin: number, rowCount: number): CounterLayout {
  const rowHeight = px(rowHeightBase * k * q);
  const panelHeight = rowHeight * (rowCount + 1) + margin;
  const panelWidth = isPortrait(width, height) ? width - 2 * margin : px(panelLandscapeWidthBase * k);
  const top = height - panelHeight - margin;
  const padding = px(panelPaddingBase * k);
  const textTop = top + px(panelTopPaddingBase * k);
  return {
    panel: { x: margin, y: top, width: panelWidth, height: panelHeight },
    rowHeight,
    header: { x: margin + padding, y: textTop, size: px(headerBase * k * q) },
    rowSize: px(rowBase * k * q),
    rowTops: Array.from({ length: rowCount }, (_, j) => textTop + rowHeight * (j + 1)),
    labelX: margin + padding,
    displayRight: margin + panelWidth - padding,
  };
}

function markLayout(width: number, height: number, k: number, qPrime: number, margin: number): MarkLayout {
  const radius = px(markRadiusBase * k * qPrime);
  const centreY = height - px(markRiseBase * k) - radius;
  return {
    centreX: width - margin - radius,
    centreY,
    radius,
    letterSize: px(markLetterShare * radius),
    letterTop: centreY - markLetterRise * radius,
  };
}

export function overlayLayout(width: number, height: number, rowCount: number): OverlayLayout {
  const portrait = isPortrait(width, height);
  const k = width / baseWidth;
  const q = portrait ? portraitQ : 1;
  const qPrime = portrait ? portraitQPrime : 1;
  const qDoublePrime = portrait ? portraitQDoublePrime : 1;
  const margin = px(marginShare * width);
  const unplacedSize = px(unplacedBase * k * q);
  return {
    width,
    height,
    k,
    q,
    qPrime,
    qDoublePrime,
    margin,
    bandHeight: px(bandBase * k * qDoublePrime),
    title: { x: margin, y: px(titleTopBase * k), size: px(titleBase * k * q) },
    sub: { x: margin, y: px(subTopBase * k * qPrime), size: px(subBase * k * q) },
    counter: counterLayout(width, height, k, q, margin, rowCount),
    footer: { x: width - margin, y: height - px(footerRiseBase * k) - px(footerDropBase * k), size: px(footerBase * k * q) },
    mark: markLayout(width, height, k, qPrime, margin),
    caption: {
      size: px((portrait ? captionPortraitBase : captionLandscapeBase) * k * qPrime),
      top: (portrait ? captionPortraitTop : captionLandscapeTop) * height,
    },
    unplaced: { top: px(unplacedTopShare * height), size: unplacedSize, lineHeight: unplacedSize * unplacedLineSpacing },
  };
}

// The caption fades in over the start of its beat and out over the end, never below the floor.
export function captionOpacity(beat: Pick<Beat, "at" | "until">, t: number): number {
  const fadingIn = Math.min(1, (t - beat.at) / captionFadeSeconds + captionFloor);
  const fadingOut = Math.min(1, (beat.until - t) / captionFadeSeconds + captionFloor);
  return Math.max(captionFloor, Math.min(1, fadingIn, fadingOut));
}

export interface CaptionPlace {
  x: number;
  box: Rect;
}

// The caption centred on the surface, with its dark box around it.
export function captionPlace(layout: OverlayLayout, textWidth: number): CaptionPlace {
  const { margin } = layout;
  const { size, top } = layout.caption;
  const x = (layout.width - textWidth) / 2;
  return {
    x,
    box: {
      x: x - captionPaddingShare * margin,
      y: top - captionBoxRise * size,
      width: textWidth + 2 * captionPaddingShare * margin,
      height: captionBoxHeight * size,
    },
  };
}

// How many were counted but not drawn, the first few of them, and where to read the rest.
export function unplacedListLines(descriptions: readonly string[]): string[] {
  return [`${descriptions.length} items counted, not drawn:`, ...descriptions.slice(0, unplacedShown), "See truth panel."];
}

export interface UnplacedListPlace {
  x: number;
  lineTops: number[];
  box: Rect;
}

// The list hangs from the right margin, as wide as its widest line (measured at the list's size)
// plus a margin.
export function unplacedListPlace(layout: OverlayLayout, lines: readonly string[], measure: (line: string) => number): UnplacedListPlace {
  const { k, margin } = layout;
  const { top, lineHeight } = layout.unplaced;
  const textWidth = Math.max(0, ...lines.map(measure)) + margin;
  const x = layout.width - textWidth - margin;
  const padding = unplacedPaddingBase * k;
  return {
    x,
    lineTops: lines.map((_, n) => top + n * lineHeight),
    box: { x: x - padding, y: top - padding, width: textWidth + 2 * padding, height: lines.length * lineHeight + 2 * padding },
  };
}


const bandFill = "rgba(10,10,10,0.55)";
const panelFill = "rgba(10,10,10,0.62)";
const unplacedFill = "rgba(10,10,10,0.72)";
const cream = "#F7F4EC";
const subColour = "#B9B4A6";
const rowLabelColour = "#E7E3D8";
const rowDisplayColour = "#FFFFFF";
const footColour = "#8A8577";
const ink = "#0A0A0A";
const captionBoxOpacity = 0.78;
// The product's initial, on the gold disc.
const markLetter = "T";

function serif(size: number): string {
  return `500 ${size}px ${serifFamily}`;
}

function sans(size: number): string {
  return `400 ${size}px ${sansFamily}`;
}

interface TextStyle {
  font: string;
  colour: string;
  align?: CanvasTextAlign;
}

function drawText(context: CanvasRenderingContext2D, text: string, x: number, y: number, style: TextStyle): void {
  context.font = style.font;
  context.fillStyle = style.colour;
  context.textAlign = style.align ?? "left";
  context.fillText(text, x, y);
}

function fillRect(context: CanvasRenderingContext2D, rect: Rect, fill: string): void {
  context.fillStyle = fill;
  context.fillRect(rect.x, rect.y, rect.width, rect.height);
}

function drawBand(context: CanvasRenderingContext2D, layout: OverlayLayout, overlay: WalkOverlay): void {
  fillRect(context, { x: 0, y: 0, width: layout.width, height: layout.bandHeight }, bandFill);
  const { title, sub } = layout;
  drawText(context, overlay.title, title.x, title.y, { font: serif(title.size), colour: cream });
  drawText(context, overlay.sub, sub.x, sub.y, { font: sans(sub.size), colour: subColour });
}

function drawCounter(context: CanvasRenderingContext2D, counter: CounterLayout, rows: readonly CounterRow[], landedPlaced: number, placedCount: number): void {
  fillRect(context, counter.panel, panelFill);
  const { header } = counter;
  drawText(context, `${landedPlaced} of ${placedCount} items placed`, header.x, header.y, { font: sans(header.size), colour: gold });
  const font = sans(counter.rowSize);
  rows.forEach((row, j) => {
    const y = counter.rowTops[j] ?? 0;
    drawText(context, row.label, counter.labelX, y, { font, colour: rowLabelColour });
    drawText(context, row.display, counter.displayRight, y, { font, colour: rowDisplayColour, align: "right" });
  });
}

function drawUnplaced(context: CanvasRenderingContext2D, layout: OverlayLayout, descriptions: readonly string[]): void {
  const lines = unplacedListLines(descriptions);
  const font = sans(layout.unplaced.size);
  context.font = font;
  const place = unplacedListPlace(layout, lines, (line) => context.measureText(line).width);
  fillRect(context, place.box, unplacedFill);
  lines.forEach((line, n) => {
    const colour = n === 0 || n === lines.length - 1 ? gold : rowLabelColour;
    drawText(context, line, place.x, place.lineTops[n] ?? 0, { font, colour });
  });
}

function drawMark(context: CanvasRenderingContext2D, mark: MarkLayout): void {
  context.fillStyle = gold;
  context.beginPath();
  context.arc(mark.centreX, mark.centreY, mark.radius, 0, 2 * Math.PI);
  context.fill();
  drawText(context, markLetter, mark.centreX, mark.letterTop, { font: serif(mark.letterSize), colour: ink, align: "center" });
}

function drawCaption(context: CanvasRenderingContext2D, layout: OverlayLayout, overlay: WalkOverlay, t: number): void {
  const text = walkCaption(overlay.beats, t, overlay.seconds);
  const beat = currentBeat(overlay.beats, t);
  if (!text || !beat) return;
  const font = serif(layout.caption.size);
  context.font = font;
  const place = captionPlace(layout, context.measureText(text).width);
  const opacity = captionOpacity(beat, t);
  context.globalAlpha = captionBoxOpacity * opacity;
  fillRect(context, place.box, ink);
  context.globalAlpha = opacity;
  drawText(context, text, place.x, layout.caption.top, { font, colour: cream });
  context.globalAlpha = 1;
}

// Draws the overlay for time t on a width × height surface, over whatever the frame holds.
export function drawWalkOverlay(
  context: CanvasRenderingContext2D,
  overlay: WalkOverlay,
  width: number,
  height: number,
  t: number,
  rows: readonly CounterRow[],
  landedPlaced: number,
  placedCount: number,
): void {
  const layout = overlayLayout(width, height, rows.length);
  context.save();
  context.textBaseline = "top";
  drawBand(context, layout, overlay);
  drawCounter(context, layout.counter, rows, landedPlaced, placedCount);
  if (overlay.unplaced.length > 0 && isShown(overlay.beats, "unplaced", t)) drawUnplaced(context, layout, overlay.unplaced);
  const { footer } = layout;
  drawText(context, overlay.foot, footer.x, footer.y, { font: sans(footer.size), colour: footColour, align: "right" });
  drawMark(context, layout.mark);
  drawCaption(context, layout, overlay, t);
  context.restore();
}
