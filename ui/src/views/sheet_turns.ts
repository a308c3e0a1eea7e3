// Sheets scanned sideways or upside down, turned in the viewer a quarter at a time: where a
// point of the paper (the page as the service draws it) lands on the turned sheet and back, and
// the turns each page of a version was given, kept in the preference store.
import type { TextStore } from "../app/web_storage";
import type { Rect } from "./tile_layout";

// Clockwise quarter turns: 0, 1, 2 or 3.
export type Turns = 0 | 1 | 2 | 3;

export interface Point {
  x: number;
  y: number;
}

export interface Size {
  width: number;
  height: number;
}

export function nextTurn(turns: Turns): Turns {
  return ((turns + 1) % 4) as Turns;
}

// The sheet's size once the paper is turned.
export function turnedSize(paper: Size, turns: Turns): Size {
  return turns % 2 === 1 ? { width: paper.height, height: paper.width } : paper;
}

// A point of the paper on the turned sheet (both from their top-left corners).
export function toSheet(point: Point, turns: Turns, paper: Size): Point {
  switch (turns) {
    case 0:
      return point;
    case 1:
      return { x: paper.height - point.y, y: point.x };
    case 2:
      return { x: paper.width - point.x, y: paper.height - point.y };
    case 3:
      return { x: point.y, y: paper.width - point.x };
  }
}

// A point of the turned sheet on the paper.
export function toPaper(point: Point, turns: Turns, paper: Size): Point {
  switch (turns) {
    case 0:
      return point;
    case 1:
      return { x: point.y, y: paper.height - point.x };
    case 2:
      return { x: paper.width - point.x, y: paper.height - point.y };
    case 3:
      return { x: paper.width - point.y, y: point.x };
  }
}

// The paper's part under a rectangle of the turned sheet.
export function rectToPaper(rect: Rect, turns: Turns, paper: Size): Rect {
  const a = toPaper({ x: rect.left, y: rect.top }, turns, paper);
  const b = toPaper({ x: rect.left + rect.width, y: rect.top + rect.height }, turns, paper);
  return { left: Math.min(a.x, b.x), top: Math.min(a.y, b.y), width: Math.abs(a.x - b.x), height: Math.abs(a.y - b.y) };
}

// The CSS transform (about the paper's top-left corner) that lays the paper out turned.
export function turnTransform(turns: Turns, paper: Size): string | undefined {
  switch (turns) {
    case 0:
      return undefined;
    case 1:
      return `translate(${paper.height}px, 0) rotate(90deg)`;
    case 2:
      return `translate(${paper.width}px, ${paper.height}px) rotate(180deg)`;
    case 3:
      return `translate(0, ${paper.width}px) rotate(270deg)`;
  }
}

// The turns of a version's pages, by overlay page index (pages never turned are left out).
export type PageTurns = Readonly<Record<number, Turns>>;

function storeKey(planSetId: string, n: number): string {
  return `tessary.turns.${planSetId}.v${n}`;
}

function isTurns(value: unknown): value is Turns {
  return value === 0 || value === 1 || value === 2 || value === 3;
}

export function readPageTurns(store: TextStore, planSetId: string, n: number): PageTurns {
  try {
    const kept: unknown = JSON.parse(store.getItem(storeKey(planSetId, n)) ?? "{}");
    if (typeof kept !== "object" || kept === null) return {};
    const turns: Record<number, Turns> = {};
    for (const [page, value] of Object.entries(kept))
      if (/^\d+$/.test(page) && isTurns(value) && value !== 0) turns[Number(page)] = value;
    return turns;
  } catch {
    return {};
  }
}

export function keepPageTurns(store: TextStore, planSetId: string, n: number, turns: PageTurns): void {
  if (Object.keys(turns).length === 0) store.removeItem(storeKey(planSetId, n));
  else store.setItem(storeKey(planSetId, n), JSON.stringify(turns));
}

export function withTurns(all: PageTurns, page: number, turns: Turns): PageTurns {
  const next: Record<number, Turns> = { ...all };
  if (turns === 0) delete next[page];
  else next[page] = turns;
  return next;
}
