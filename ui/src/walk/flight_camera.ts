// The scripted flight over the site: a low approach, a glide to the pond, an orbit about it, a
// high pass along the site and a rise to the closing view. Progress 0…1 in, camera position and
// look-at point out, so any moment of the flight can be drawn on its own.
import type { SiteSize } from "./site_frame";

export interface Point3 {
  x: number;
  y: number;
  z: number;
}

export interface CameraPlace {
  pos: Point3;
  look: Point3;
}

// Full-relief ground height at scene (X, Z).
export type GroundAt = (x: number, z: number) => number;

const breaks = [0, 0.1, 0.24, 0.42, 0.8, 1] as const;

function smooth(e: number): number {
  return e * e * (3 - 2 * e);
}

function lerp(a: number, b: number, e: number): number {
  return a + (b - a) * e;
}

function bezier(a: number, b: number, c: number, t: number): number {
  const u = 1 - t;
  return u * u * a + 2 * u * t * b + t * t * c;
}

function set(point: Point3, x: number, y: number, z: number): void {
  point.x = x;
  point.y = y;
  point.z = z;
}

export function flightCamera(
  progress: number,
  size: Pick<SiteSize, "w" | "d" | "zmax" | "siteX">,
  out: CameraPlace,
  ground: GroundAt | null = null,
  scale = 1,
  pondCentre: { x: number; z: number } | null = null,
): CameraPlace {
  const W = size.w;
  const D = size.d;
  const Z = size.zmax;
  const p = Math.min(1, Math.max(0, Number.isFinite(progress) ? progress : 0));
  const s = Math.sqrt(W * W + D * D) * scale;
  const gx = pondCentre?.x ?? 0;
  const gz = pondCentre?.z ?? 0;
  const R = 0.36 * s;
  const angle = (u: number) => -1.15 * Math.PI + 1.2 * Math.PI * u;
  const Ho = Z + 0.3 * s;
  const V = Z + Math.max(260, 0.22 * s);
  const S = Math.min(0.44 * W, size.siteX);
  const C = Math.max(150, 1.1 * Z, 0.06 * s);
  const orbitX = (u: number) => gx + R * Math.cos(angle(u));
  const orbitZ = (u: number) => gz + R * Math.sin(angle(u));

  let phase = 1;
  while (phase < 5 && p > (breaks[phase] as number)) phase++;
  const from = breaks[phase - 1] as number;
  const to = breaks[phase] as number;
  const e = smooth((p - from) / (to - from));
  const { pos, look } = out;

  if (phase === 1) {
    set(pos, -0.44 * W, Z + 0.075 * s, lerp(0.44 * D, 0.72 * 0.44 * D, e));
    set(look, lerp(0.12 * W, 0.06 * W, e), 0.15 * Z, lerp(-0.05 * D, -0.12 * D, e));
  } else if (phase === 2) {
    set(pos, lerp(-0.44 * W, orbitX(0), e), lerp(Z + 0.075 * s, Ho, e), lerp(0.72 * 0.44 * D, orbitZ(0), e));
    set(look, lerp(0.06 * W, gx, e), 0.3 * Z, lerp(-0.12 * D, gz, e));
  } else if (phase === 3) {
    set(pos, orbitX(e), Ho - (Ho - V) * 0.35 * e, orbitZ(e));
    set(look, gx, 0.35 * Z, gz);
  } else if (phase === 4) {
    const ax = orbitX(1);
    const az = orbitZ(1);
    const bx = 0.1 * S;
    const bz = -0.06 * D;
    const cx = -S;
    const cz = -0.02 * D;
    const ahead = Math.min(1, e + 0.08);
    set(pos, bezier(ax, bx, cx, e), lerp(Ho - (Ho - V) * 0.35, V, smooth(Math.min(1, 1.4 * e))), bezier(az, bz, cz, e));
    set(look, bezier(ax, bx, cx, ahead), 0.3 * Z, bezier(az, bz, cz, ahead));
  } else {
    set(pos, lerp(-S, 0, e), lerp(V, Z + 0.46 * s, e), lerp(-0.02 * D, 0.62 * D, e));
    set(look, lerp(-S, 0, e), 0.3 * Z, lerp(-0.02 * D, 0, e));
  }

  if (ground) {
    const towards = 0.05;
    const aheadX = pos.x + (look.x - pos.x) * towards;
    const aheadZ = pos.z + (look.z - pos.z) * towards;
    pos.y = Math.max(pos.y, ground(pos.x, pos.z) + C, ground(aheadX, aheadZ) + C);
  }
  return out;
}
