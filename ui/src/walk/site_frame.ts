// The scene's measures of a site model: one scene unit is one foot, X and Z centred on the
// model's bounds, heights exaggerated so that a flat site still reads as ground.
import type { SiteModel } from "../records/site_model";

export interface SiteSize {
  // Bounds width and height in feet, and their centre on the site frame.
  w: number;
  d: number;
  cx: number;
  cy: number;
  zmin: number;
  // The highest ground, exaggerated, above the lowest.
  zmax: number;
  // How far aside the flight's high pass runs.
  siteX: number;
}

// Halves upward, as the walk's figures are rounded.
function roundHalfUp(value: number): number {
  return Math.floor(value + 0.5);
}

export function verticalExaggeration(model: Pick<SiteModel, "bounds" | "zmin" | "zmax">): number {
  const span = Math.max(model.bounds.x1 - model.bounds.x0, model.bounds.y1 - model.bounds.y0);
  const relief = Math.max(0.1, model.zmax - model.zmin);
  const vex = roundHalfUp(((span * 0.045) / relief) * 2) / 2;
  return Math.min(8, Math.max(1, vex));
}

// The marker unit M: every marker size is a multiple of it.
export function markerUnit(model: Pick<SiteModel, "bounds">): number {
  return Math.max(model.bounds.x1 - model.bounds.x0, model.bounds.y1 - model.bounds.y0) / 120;
}

// The relief height J, exaggerated, never under 6 ft.
export function reliefHeight(model: Pick<SiteModel, "zmin" | "zmax">, vex: number): number {
  return Math.max(6, (model.zmax - model.zmin) * vex);
}

export function siteSize(model: Pick<SiteModel, "bounds" | "zmin" | "zmax">, vex: number): SiteSize {
  const w = model.bounds.x1 - model.bounds.x0;
  const d = model.bounds.y1 - model.bounds.y0;
  return {
    w,
    d,
    cx: (model.bounds.x0 + model.bounds.x1) / 2,
    cy: (model.bounds.y0 + model.bounds.y1) / 2,
    zmin: 0,
    zmax: (model.zmax - model.zmin) * vex,
    siteX: 0.29 * w,
  };
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

// The full-relief scene height of the terrain at site-frame (x, y): the grid read bilinearly,
// then exaggerated. Points off the grid take its nearest edge.
export function heightAt(model: Pick<SiteModel, "bounds" | "grid" | "zmin">, vex: number, x: number, y: number): number {
  const { nx, ny, z } = model.grid;
  const w = model.bounds.x1 - model.bounds.x0;
  const d = model.bounds.y1 - model.bounds.y0;
  const u = clamp(((x - model.bounds.x0) / w) * (nx - 1), 0, nx - 1);
  const v = clamp(((y - model.bounds.y0) / d) * (ny - 1), 0, ny - 1);
  const c0 = Math.min(nx - 2, Math.floor(u));
  const r0 = Math.min(ny - 2, Math.floor(v));
  const fu = u - c0;
  const fv = v - r0;
  const at = (r: number, c: number) => z[r * nx + c] ?? model.zmin;
  const top = at(r0, c0) * (1 - fu) + at(r0, c0 + 1) * fu;
  const bottom = at(r0 + 1, c0) * (1 - fu) + at(r0 + 1, c0 + 1) * fu;
  return (top * (1 - fv) + bottom * fv - model.zmin) * vex;
}

// Scene (X, Z) of a site-frame point.
export function toScene(size: Pick<SiteSize, "cx" | "cy">, x: number, y: number): { x: number; z: number } {
  return { x: x - size.cx, z: y - size.cy };
}

// The middle of a flat ring of site-frame points in scene (X, Z): the mean of its vertices; null
// for fewer than 3 points.
export function ringCentre(size: Pick<SiteSize, "cx" | "cy">, ring: readonly number[]): { x: number; z: number } | null {
  const count = Math.floor(ring.length / 2);
  if (count < 3) return null;
  let x = 0;
  let y = 0;
  for (let i = 0; i < count; i++) {
    x += ring[2 * i] ?? 0;
    y += ring[2 * i + 1] ?? 0;
  }
  return toScene(size, x / count, y / count);
}
