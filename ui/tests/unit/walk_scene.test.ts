import { describe, expect, test } from "vitest";
import type { SiteModel } from "../../src/records/site_model";
import { flightCamera, type CameraPlace } from "../../src/walk/flight_camera";
import { acceptLabels, type LabelBox } from "../../src/walk/label_layout";
import { markerShape, isRemoval } from "../../src/walk/marker_shape";
import { heightAt, ringCentre, siteSize, verticalExaggeration } from "../../src/walk/site_frame";
import { dragOrbit, orbitFromCamera, startOrbit, wheelOrbit } from "../../src/walk/walk_camera";
import { buildWater } from "../../src/walk/water";

function bounds(w: number, d: number): SiteModel["bounds"] {
  return { x0: 0, y0: 0, x1: w, y1: d };
}

describe("vertical exaggeration", () => {
  test.each([
    ["a gentle 1,200 × 900 ft site", 1200, 900, 100, 112, 4.5],
    ["a flat one, whose relief counts as 0.1 ft", 1200, 900, 100, 100.05, 8],
    ["a steep one", 1200, 900, 0, 400, 1],
    ["2.25 rounds up to 2.5", 100, 100, 0, 2, 2.5],
  ])("%s", (_, w, d, zmin, zmax, vex) => {
    expect(verticalExaggeration({ bounds: bounds(w, d), zmin, zmax })).toBe(vex);
  });
});

describe("marker shapes", () => {
  test.each([
    ["drainage", "OUTLET CONTROL STRUCTURE WITH WEIR AND STEEL CASING", "weir"],
    ["water", "16\" STEEL CASING", "casing"],
    ["signs", "STOP BAR AND SIGN ON CASING", "sign"],
    ["trees", "Oak to remain", "tree"],
    ["trees", "Tree Removal", "tree"],
    ["erosion", "SILT FENCE", "fence"],
    ["erosion", "Construction Entrance", "pad"],
    ["striping", "PAINTED CROSSWALK", "stripe"],
    ["sewer", "SANITARY MANHOLE", "structure"],
    ["sidewalk", "CONCRETE SIDEWALK", "area"],
  ])("%s · %s → %s", (category, description, shape) => {
    expect(markerShape({ category, description })).toBe(shape);
  });

  test.each([
    ["Tree Removal", true],
    ["REMOVE EXISTING OAK", true],
    ["remove", true],
    ["Live oak", false],
  ])("a tree described %s stands as a stump: %s", (description, stump) => {
    expect(isRemoval({ description })).toBe(stump);
  });
});

describe("the label pass", () => {
  const box = (x: number, rank: number, distance: number): LabelBox => ({ x, y: 100, w: 200, h: 60, rank, distance });

  test.each([
    ["of equal rank the nearer shows", [box(100, 0, 500), box(150, 0, 300)], [1]],
    ["a conflict flag beats a nearer item", [box(100, 0, 100), box(150, 3, 900)], [1]],
    ["labels apart both show", [box(100, 0, 100), box(400, 0, 300)], [0, 1]],
    ["a street beats an item, a flag beats the street", [box(100, 0, 10), box(140, 2, 20), box(180, 3, 30)], [2]],
  ])("%s", (_, boxes, shown) => {
    expect([...acceptLabels(boxes)].sort()).toEqual(shown);
  });

  test("a label hidden for overlap shows again once it is free", () => {
    expect(acceptLabels([box(100, 0, 100), box(150, 0, 300)]).has(1)).toBe(false);
    expect(acceptLabels([box(100, 0, 100), box(450, 0, 300)]).has(1)).toBe(true);
  });
});

describe("heights and the pond", () => {
  const model: Pick<SiteModel, "bounds" | "grid" | "zmin" | "zmax" | "pond" | "pondPlan"> = {
    bounds: bounds(100, 50),
    grid: { nx: 2, ny: 2, z: [10, 20, 30, 40] },
    zmin: 10,
    zmax: 40,
    pond: null,
    pondPlan: { ring: [10, 10, 20, 20], areaSF: null, bottom: null, source: "C-2" },
  };

  test.each([
    [0, 0, 0],
    [100, 0, 20],
    [50, 25, 30],
    [-40, 80, 40],
  ])("the ground at (%s, %s) stands %s ft high, exaggerated twice", (x, y, height) => {
    expect(heightAt(model, 2, x, y)).toBeCloseTo(height, 9);
  });

  test("a pond outline of two points holds no water and has no middle", () => {
    const size = siteSize(model, 1);
    expect(buildWater(model, size, 1)).toBeNull();
    expect(ringCentre(size, model.pondPlan?.ring ?? [])).toBeNull();
  });
});

describe("the flight", () => {
  const size = { w: 1200, d: 900, zmax: 60, siteX: 0.29 * 1200 };
  const place = (): CameraPlace => ({ pos: { x: 0, y: 0, z: 0 }, look: { x: 0, y: 0, z: 0 } });

  test.each([
    [-0.5, 0],
    [1.7, 1],
  ])("progress %s flies as %s", (outside, inside) => {
    expect(flightCamera(outside, size, place())).toEqual(flightCamera(inside, size, place()));
  });

  test("without a pond the orbit turns about the site's middle", () => {
    const middle = flightCamera(0.33, size, place(), null, 1, null);
    expect(middle.look).toEqual({ x: 0, y: 0.35 * 60, z: 0 });
    const s = Math.hypot(1200, 900);
    expect(Math.hypot(middle.pos.x, middle.pos.z)).toBeCloseTo(0.36 * s, 6);
    const pond = flightCamera(0.33, size, place(), null, 1, { x: 100, z: -50 });
    expect(Math.hypot(pond.pos.x - 100, pond.pos.z + 50)).toBeCloseTo(0.36 * s, 6);
  });

  test("the camera keeps its clearance over the ground", () => {
    const high = flightCamera(0.05, size, place(), () => 5000);
    expect(high.pos.y).toBe(5000 + Math.max(150, 1.1 * 60, 0.06 * Math.hypot(1200, 900)));
  });
});

describe("taking the camera", () => {
  const orbit = startOrbit({ w: 1020, d: 660 });

  test("the orbit starts at 0.85 × the larger side and keeps between its limits", () => {
    expect(orbit.distance).toBeCloseTo(867, 9);
    expect(orbit.least).toBeCloseTo(61.2, 9);
    let zoomed = orbit;
    for (let i = 0; i < 80; i++) zoomed = wheelOrbit(zoomed, -1);
    expect(zoomed.distance).toBe(orbit.least);
    for (let i = 0; i < 80; i++) zoomed = wheelOrbit(zoomed, 1);
    expect(zoomed.distance).toBeCloseTo(2.2 * 1020, 9);
  });

  test("dragging turns the yaw and keeps the pitch between 0.06 and 1.45", () => {
    expect(dragOrbit(orbit, 100, 0).yaw).toBeCloseTo(orbit.yaw + 0.5, 9);
    expect(dragOrbit(orbit, 0, 1000).pitch).toBe(0.06);
    expect(dragOrbit(orbit, 0, -1000).pitch).toBe(1.45);
  });

  test("the orbit picks up where the flight's camera stands, no nearer than the least distance", () => {
    const from = orbitFromCamera(orbit, { x: 0, y: 10, z: 20 }, 10);
    expect(from.distance).toBe(orbit.least);
    expect(from.yaw).toBeCloseTo(Math.PI / 2, 9);
    expect(from.pitch).toBe(0);
  });
});
