// The little models that stand for placed items, landmarks and the north arrow, their sizes in
// marker units M, one function per kind. Each model's origin is the ground point it stands on.
import {
  BoxGeometry,
  CircleGeometry,
  ConeGeometry,
  CylinderGeometry,
  PlaneGeometry,
  RingGeometry,
  SphereGeometry,
  type BufferGeometry,
} from "three";
import { mergeGeometries } from "three/examples/jsm/utils/BufferGeometryUtils.js";
import type { ModelKind, Part, PartLook } from "./instanced_parts";

const gold = "#C9A227";
const category = null;

function part(geometry: BufferGeometry, look: PartLook): Part {
  return { geometry, look };
}

function kind(name: string, parts: Part[]): ModelKind {
  return { name, parts };
}

// A flat shape lying on the ground, facing up.
function lying<G extends BufferGeometry>(geometry: G): G {
  return geometry.rotateX(-Math.PI / 2);
}

export function signKind(M: number): ModelKind {
  return kind("sign", [
    part(new CylinderGeometry(0.07 * M, 0.07 * M, 1.7 * M, 6).translate(0, 0.85 * M, 0), { colour: "#9A958A", roughness: 0.7 }),
    part(new CircleGeometry(0.5 * M, 8).translate(0, 1.9 * M, 0.02), { colour: "#B0221A" }),
    part(new CircleGeometry(0.5 * M, 8).rotateY(Math.PI).translate(0, 1.9 * M, -0.02), { colour: "#8E1B14", roughness: 0.6 }),
    part(new RingGeometry(0.42 * M, 0.5 * M, 8).translate(0, 1.9 * M, 0.03), { colour: "#F4F1E8", roughness: 0.45 }),
  ]);
}

export function weirKind(M: number): ModelKind {
  const wall = { w: 1.6 * M, h: 1.5 * M, d: 0.22 * M };
  const notchY = wall.h - 0.17 * M;
  const notch = { colour: "#0A0A0A", roughness: 1, metalness: 0 };
  return kind("weir", [
    part(new BoxGeometry(wall.w, wall.h, wall.d).translate(0, wall.h / 2, 0), { colour: "#BDB9AC", roughness: 0.9, metalness: 0 }),
    part(
      mergeGeometries([
        new BoxGeometry(0.62 * M, 0.34 * M, 0.3 * M).translate(-0.22 * wall.w, notchY, 0),
        new BoxGeometry(0.18 * M, 0.34 * M, 0.3 * M).translate(0.3 * wall.w, notchY, 0),
      ]),
      notch,
    ),
  ]);
}

export function casingKind(M: number): ModelKind {
  return kind("casing", [
    part(new CylinderGeometry(0.22 * M, 0.22 * M, 2.6 * M, 12).rotateZ(Math.PI / 2).translate(0, 0.12 * M, 0), {
      colour: "#9AA7AE",
      roughness: 0.4,
      metalness: 0.6,
    }),
  ]);
}

function trunk(M: number, height: number): Part {
  return part(new CylinderGeometry(0.1 * M, 0.13 * M, height, 8).translate(0, height / 2, 0), { colour: "#6B5B3E", roughness: 0.95 });
}

export function stumpKind(M: number): ModelKind {
  return kind("stump", [
    trunk(M, 0.26 * M),
    part(lying(new CircleGeometry(0.1 * M, 10)).translate(0, 0.27 * M, 0), { colour: "#C9B893", roughness: 0.9 }),
  ]);
}

export function treeKind(M: number): ModelKind {
  return kind("tree", [trunk(M, 0.8 * M), part(new SphereGeometry(0.5 * M, 10, 8).translate(0, 1.1 * M, 0), { colour: "#2F6B36", roughness: 0.9 })]);
}

export function fenceKind(M: number): ModelKind {
  const panels = Array.from({ length: 9 }, (_, i) => new BoxGeometry(0.5 * M, 0.34 * M, 0.05 * M).translate((-3.6 + 0.9 * i) * M, 0.17 * M, 0));
  return kind("fence", [part(mergeGeometries(panels), { colour: "#8E8F4A", roughness: 0.9 })]);
}

export function padKind(M: number): ModelKind {
  return kind("pad", [part(new BoxGeometry(1.5 * M, 0.14 * M, 1.1 * M).translate(0, 0.07 * M, 0), { colour: "#8B8275", roughness: 1 })]);
}

export function stripeKind(M: number): ModelKind {
  return kind("stripe", [part(new BoxGeometry(1.5 * M, 0.06 * M, 0.22 * M).translate(0, 0.03 * M, 0), { colour: "#F4F1E8", roughness: 0.6 })]);
}

export function structureKind(M: number): ModelKind {
  return kind("structure", [
    part(new BoxGeometry(0.7 * M, 0.9 * M, 0.7 * M).translate(0, 0.45 * M, 0), { colour: category, roughness: 0.6 }),
    part(new BoxGeometry(0.85 * M, 0.1 * M, 0.85 * M).translate(0, 0.95 * M, 0), { colour: "#BDB9AC", roughness: 0.9 }),
  ]);
}

export function areaKind(M: number): ModelKind {
  return kind("area", [part(new CylinderGeometry(0.7 * M, 0.7 * M, 0.08 * M, 16).translate(0, 0.04 * M, 0), { colour: category, roughness: 0.7 })]);
}

function pole(M: number, radius: number, height: number): Part {
  return part(new CylinderGeometry(radius * M, radius * M, height * M, 6).translate(0, (height / 2) * M, 0), {
    colour: gold,
    roughness: 0.4,
    metalness: 0.6,
  });
}

export function streetKind(M: number): ModelKind {
  return kind("street", [pole(M, 0.05, 1.4)]);
}

export function groundRingKind(name: "wetland" | "setback", M: number): ModelKind {
  return kind(name, [
    part(lying(new RingGeometry(1.1 * M, 1.45 * M, 28)).translate(0, 0.05 * M, 0), {
      colour: name === "wetland" ? "#2F6B36" : "#6E8F3A",
      roughness: 0.9,
      opacity: 0.9,
      bothFaces: true,
    }),
  ]);
}

export function conflictKind(M: number): ModelKind {
  return kind("conflict", [
    pole(M, 0.07, 3.2),
    part(new PlaneGeometry(1.4 * M, 0.9 * M).translate(0.7 * M, 2.8 * M, 0), {
      colour: gold,
      roughness: 0.35,
      metalness: 0.5,
      bothFaces: true,
      glow: { colour: gold, strength: 0.35 },
    }),
  ]);
}

export function northArrowKind(M: number): ModelKind {
  return kind("north", [
    part(new CylinderGeometry(0.09 * M, 0.09 * M, 2.8 * M, 6).rotateX(Math.PI / 2), { colour: "#F2EFE6", roughness: 0.5 }),
    part(new ConeGeometry(0.4 * M, 1.05 * M, 10).rotateX(-Math.PI / 2).translate(0, 0, -1.9 * M), {
      colour: gold,
      roughness: 0.35,
      metalness: 0.5,
    }),
  ]);
}
