import { describe, expect, test } from "vitest";
import type { Landmark, PlacedItem, SiteModel, UnplacedItem } from "../../src/records/site_model";
import { counterRows, runningDisplay, type TalliedItem } from "../../src/walk/running_display";
import {
  currentBeat,
  isShown,
  labelFade,
  labelTimes,
  landedItems,
  prepareTimeline,
  terrainRise,
  walkBeats,
  walkCaption,
  walkSeconds,
  type SceneKey,
} from "../../src/walk/timeline";
import { applyTimeline } from "../../src/walk/timeline_apply";
import type { Showable, TimelineMark, TimelineScene } from "../../src/walk/timeline_scene";

interface ItemSpec {
  category: string;
  unplaced?: boolean;
  quantity?: number;
  unit?: string;
  known?: boolean;
  work?: "new" | "removal";
}

function placedItem(n: number, spec: ItemSpec): PlacedItem {
  return {
    n, key: `k${n}`, mark: "", category: spec.category, description: `item ${n}`, quantity: spec.quantity ?? 1,
    unit: spec.unit ?? "EA", quantityKnown: spec.known ?? true, work: spec.work ?? "new", status: "OK", sheet: "C-1", x: n, y: n,
  };
}

function unplacedItem(n: number, spec: ItemSpec): UnplacedItem {
  return {
    n, description: `item ${n}`, sheet: "C-1", why: "no location", category: spec.category, quantity: spec.quantity ?? 1,
    unit: spec.unit ?? "EA", quantityKnown: spec.known ?? true, work: spec.work ?? "new",
  };
}

// Items are numbered from 1 in the order given.
function siteModel(specs: readonly ItemSpec[], extra: Partial<SiteModel> = {}): SiteModel {
  const numbered = specs.map((spec, i) => ({ spec, n: i + 1 }));
  return {
    source: { sheets: ["C-1"], feetPerInch: 20 }, bounds: { x0: 0, y0: 0, x1: 100, y1: 100 },
    grid: { nx: 1, ny: 1, z: [0] }, zmin: 0, zmax: 0, elevations: [], contours: [], pond: null,
    placed: numbered.filter(({ spec }) => !spec.unplaced).map(({ spec, n }) => placedItem(n, spec)),
    unplaced: numbered.filter(({ spec }) => spec.unplaced).map(({ spec, n }) => unplacedItem(n, spec)),
    counts: [], notes: [], plate: null, landmarks: [], pondPlan: null, ties: [], ...extra,
  };
}

const many = (count: number, category: string): ItemSpec[] => Array.from({ length: count }, () => ({ category }));

// 30-second walk; drainage lands over 7–11 s. Drainage items are 2 (unplaced), 3, 5 and 6.
const drainageModel = siteModel([
  { category: "curb" },
  { category: "drainage", unplaced: true },
  { category: "drainage" },
  { category: "door" },
  { category: "drainage" },
  { category: "drainage" },
]);
const drainageBeats = walkBeats(drainageModel, 30);

describe("walk length and beats", () => {
  test.each([
    ["80 items", many(80, "pipe"), 30],
    ["100 items", many(100, "pipe"), 37.5],
    ["120 items", many(120, "pipe"), 45],
    ["120 items, 40 of them unplaced", [...many(80, "pipe"), ...many(40, "pipe").map((s) => ({ ...s, unplaced: true }))], 45],
    ["400 items", many(400, "pipe"), 60],
  ])("%s: %d s", (_, specs, seconds) => {
    expect(walkSeconds(siteModel(specs))).toBe(seconds);
  });

  test("a longer walk stretches every beat; the last ends just past the walk", () => {
    const beats = walkBeats(siteModel([]), 45);
    const drainage = beats.find((b) => b.lands.includes("drainage"));
    expect([drainage?.at, drainage?.until]).toEqual([10.5, 16.5]);
    expect(beats.map((b) => b.at)).toEqual([0, 4.5, 10.5, 16.5, 24, 30, 36, 40.5]);
    expect(beats[7]?.until).toBeCloseTo(45.015, 9);
  });

  const landmarks: Landmark[] = [
    { kind: "conflict", id: "c1", label: "A", headline: "", x: 0, y: 0, values: "" },
    { kind: "street", label: "Main St", x: 0, y: 0 },
    { kind: "conflict", id: "c2", label: "B", headline: "", x: 0, y: 0, values: "" },
  ];
  const contour = { z: 100, pts: [0, 0, 1, 1], sheet: "C-3" };
  test.each([
    [
      "with a plate and a paving count",
      siteModel([], {
        plate: { label: "C-3 Grading", page: 3, overlayPage: 2, widthFt: 100, heightFt: 80 },
        contours: [contour, contour, contour],
        counts: [{ category: "asphalt", label: "Asphalt paving", display: "1,250 SY", placed: 4 }],
        landmarks,
      }),
      ["C-3 Grading. Built from your sheets.", "Ground from 3 contour lines.", "Paving: 1,250 SY.", "2 places the sheets disagree."],
    ],
    [
      "without them",
      siteModel([]),
      ["Built from your sheets.", "Ground from 0 contour lines.", "Paving.", "0 places the sheets disagree."],
    ],
  ])("captions %s", (_, model, [first, ground, paving, conflicts]) => {
    expect(walkBeats(model, 30).map((b) => b.caption)).toEqual([
      first, ground, "Drainage: pond, weir, rip-rap.", paving, "Curb and sidewalk.", "Signs, striping, casings.",
      conflicts, "Every count, on the list.",
    ]);
  });
});

describe("landing", () => {
  test.each([
    [7, []],
    [7.5, []],
    [8, [2]],
    [9, [2, 3]],
    [10.99, [2, 3, 5]],
    [11, [2, 3, 5, 6]],
    [30, [1, 2, 3, 5, 6]],
  ])("at %s s the landed items are %j", (t, landed) => {
    expect([...landedItems(drainageModel, drainageBeats, t)].sort((a, b) => a - b)).toEqual(landed);
  });

  test("each of a beat's items lands at its share of the beat; items of no beat have no time", () => {
    const times = labelTimes(drainageModel, drainageBeats);
    expect([2, 3, 5, 6].map((n) => times.get(n))).toEqual([8, 9, 10, 11]);
    expect(times.get(1)).toBe(20);
    expect(times.has(4)).toBe(false);
  });

  test.each([
    [undefined, 100, 0],
    [8, 7.99, 0],
    [8, 8, 0],
    [8, 8.125, 0.5],
    [8, 8.25, 1],
    [11, 11.25, 1],
    [11, 30, 1],
  ])("a label landing at %s s fades to %s at %s s", (time, t, fade) => {
    expect(labelFade(time, t)).toBe(fade);
  });

  test.each(["door", "window", "opening"])("%s items never land and never count", (category) => {
    const model = siteModel([{ category }, { category: "drainage" }, { category, unplaced: true }], {
      counts: [{ category, label: category, display: "2 EA", placed: 1 }],
    });
    const beats = walkBeats(model, 30);
    const landed = landedItems(model, beats, 30);
    expect([...landed]).toEqual([2]);
    expect([...labelTimes(model, beats).keys()]).toEqual([2]);
    expect(counterRows(model, landed)).toEqual([{ category, label: category, display: "—", done: false }]);
  });
});

describe("what shows and what the caption reads", () => {
  const keys: SceneKey[] = ["terrain", "north", "street", "water", "wetland", "flags", "unplaced"];
  test.each([
    [0, [], 0],
    [2.99, [], 0],
    [3, ["terrain", "north", "street"], 0],
    [5, ["terrain", "north", "street"], 0.5],
    [7, ["terrain", "north", "street", "water"], 1],
    [24, keys, 1],
  ])("at %s s: %j shown, terrain risen %s", (t, shown, rise) => {
    expect(keys.filter((key) => isShown(drainageBeats, key, t))).toEqual(shown);
    expect(terrainRise(drainageBeats, t)).toBe(rise);
  });

  test("without a terrain beat the terrain stands risen", () => {
    expect(terrainRise([], 0)).toBe(1);
  });

  test.each([
    [30, 0, "Built from your sheets."],
    [30, 7, "Drainage: pond, weir, rip-rap."],
    [30, 26.99, "0 places the sheets disagree."],
    [30, 28.64, "Every count, on the list."],
    [30, 28.66, "Open the quantity list →"],
    [30, 31, "Open the quantity list →"],
    [60, 57.29, "Every count, on the list."],
    [60, 57.31, "Open the quantity list →"],
  ])("a %s-s walk at %s s reads “%s”", (seconds, t, caption) => {
    expect(walkCaption(walkBeats(drainageModel, seconds), t, seconds)).toBe(caption);
  });

  test("past the end or before the start the current beat is the last", () => {
    expect(currentBeat(drainageBeats, 40)).toBe(drainageBeats[7]);
    expect(currentBeat(drainageBeats, -1)).toBe(drainageBeats[7]);
    expect(currentBeat(drainageBeats, 30)).toBe(drainageBeats[7]);
  });
});

describe("the running counter", () => {
  const known = (quantity: number, unit: string, work: "new" | "removal" = "new"): TalliedItem =>
    ({ quantity, unit, quantityKnown: true, work });
  const unknown: TalliedItem = { quantity: 0, unit: "EA", quantityKnown: false, work: "new" };

  test.each<[string, TalliedItem[], string]>([
    ["no items", [], "—"],
    ["only unknown quantities", [unknown, unknown], "2 to measure"],
    ["one unit summed", [known(4, "EA"), known(12, "EA")], "16 EA"],
    [
      "new work before removals, then the unknown",
      [known(40, "LF", "removal"), known(1250.5, "SF"), unknown, known(0.25, "SF"), known(10, "LF")],
      "1,250.75 SF · 10 LF · 40 LF removed · 1 to measure",
    ],
    ["totals not above zero dropped", [known(0, "EA"), known(-5, "LF"), known(3, "LF")], "to measure"],
    ["a dropped total beside an unknown", [known(0, "EA"), unknown], "1 to measure"],
    ["halves round away from zero on the written decimal", [known(1.005, "CY")], "1.01 CY"],
    ["sums drop floating-point noise", [known(0.1, "CY"), known(0.2, "CY")], "0.3 CY"],
  ])("%s", (_, items, display) => {
    expect(runningDisplay(items)).toBe(display);
  });

  test("rows follow the counts; a category is done once all its items, unplaced too, have landed", () => {
    const model = siteModel(
      [
        { category: "drainage", quantity: 2 },
        { category: "drainage", quantity: 3, unplaced: true },
        { category: "curb", known: false },
        { category: "curb", known: false },
      ],
      {
        counts: [
          { category: "curb", label: "Curb & gutter", display: "", placed: 2 },
          { category: "drainage", label: "Drainage structures", display: "", placed: 1 },
          { category: "signs", label: "Signs", display: "", placed: 0 },
        ],
      },
    );
    const rows = (landed: number[]) => counterRows(model, new Set(landed)).map((r) => [r.category, r.display, r.done]);
    expect(rows([])).toEqual([["curb", "—", false], ["drainage", "—", false], ["signs", "—", false]]);
    expect(rows([1, 3])).toEqual([["curb", "1 to measure", false], ["drainage", "2 EA", false], ["signs", "—", false]]);
    expect(rows([1, 2, 3, 4])).toEqual([["curb", "2 to measure", true], ["drainage", "5 EA", true], ["signs", "—", false]]);
    expect(counterRows(model, new Set())[0]?.label).toBe("Curb & gutter");
  });
});

describe("applying the timeline to a scene", () => {
  const landmarks: Landmark[] = [
    { kind: "street", label: "Main St", x: 0, y: 0 },
    { kind: "conflict", id: "c1", label: "A", headline: "", x: 0, y: 0, values: "" },
    { kind: "wetland", label: "Wetland", x: 0, y: 0 },
    { kind: "setback", label: "Setback", x: 0, y: 0 },
  ];
  const model = siteModel(many(4, "drainage"), { landmarks });
  const timeline = prepareTimeline(model);

  function fakeScene() {
    const rises: number[] = [];
    const shown = (): Showable => ({ visible: true });
    const marks: TimelineMark[] = model.placed.map((item) => ({ obj: shown(), item: { n: item.n }, label: { fade: 1 } }));
    const scene: TimelineScene = {
      water: shown(), marks, landmarkObjs: [...landmarks, "north arrow"].map(shown), setRise: (t) => rises.push(t),
    };
    return { scene, rises };
  }

  test.each([
    // street, conflict, wetland, setback, north arrow
    [0, [false, false, false, false, false], false, [false, false, false, false], [0, 0, 0, 0]],
    [3, [true, false, false, false, true], false, [false, false, false, false], [0, 0, 0, 0]],
    [9.125, [true, false, false, false, true], true, [true, true, false, false], [1, 0.5, 0, 0]],
    [24, [true, true, true, true, true], true, [true, true, true, true], [1, 1, 1, 1]],
  ])("at %s s", (t, landmarksShown, waterShown, marksShown, fades) => {
    const { scene } = fakeScene();
    applyTimeline(scene, model, timeline, t, 0);
    expect(scene.landmarkObjs.map((o) => o.visible)).toEqual(landmarksShown);
    expect(scene.water?.visible).toBe(waterShown);
    expect(scene.marks.map((m) => m.obj.visible)).toEqual(marksShown);
    expect(scene.marks.map((m) => m.label.fade)).toEqual(fades);
  });

  // The terrain rises over 3–7 s.
  test.each([
    ["a step under 0.04 waits", 0, 3.1, null],
    ["a step past 0.04 re-raises", 0, 3.2, 0.05],
    ["reaching 1 re-raises however small the step", 0.98, 7, 1],
    ["staying at 1 does nothing", 1, 10, null],
    ["a small step short of 1 waits", 0.97, 6.9, null],
    ["scrubbing back to the start lowers it", 0.5, 0, 0],
  ])("%s", (_, lastRise, t, raisedTo) => {
    const { scene, rises } = fakeScene();
    const applied = applyTimeline(scene, model, timeline, t, lastRise);
    if (raisedTo === null) {
      expect(rises).toEqual([]);
      expect(applied).toBe(lastRise);
    } else {
      expect(rises).toHaveLength(1);
      expect(rises[0]).toBeCloseTo(raisedTo, 9);
      expect(applied).toBe(rises[0]);
    }
  });
});
