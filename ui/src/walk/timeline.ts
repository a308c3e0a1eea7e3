// The site walk's script: how long it runs, its beats, and what has landed, shows and reads at a
// time T in seconds. Every answer is a pure function of T, so the walk can be scrubbed and any
// video frame drawn without the ones before it.
import type { PlacedItem, SiteModel, UnplacedItem } from "../records/site_model";

export type SceneKey = "terrain" | "north" | "street" | "water" | "wetland" | "flags" | "unplaced";

export interface Beat {
  at: number;
  until: number;
  caption: string;
  // Category keys whose items land during the beat.
  lands: readonly string[];
  // Scene elements that appear when the beat starts.
  shows: readonly SceneKey[];
}

export type WalkItem = PlacedItem | UnplacedItem;

type WalkModel = Pick<SiteModel, "placed" | "unplaced">;
type ScriptModel = WalkModel & Pick<SiteModel, "plate" | "contours" | "counts" | "landmarks">;

// The walk is scripted on this length and stretched to the actual one.
const baseSeconds = 30;
const itemsPerBase = 80;
const longestSeconds = 60;
const labelFadeSeconds = 0.25;
// Share of the last beat's visible time that shows its caption before the call to open the list.
const lastCaptionShare = 0.55;

const openListCaption = "Open the quantity list →";

export function walkItems(model: WalkModel): WalkItem[] {
  return [...model.placed, ...model.unplaced].sort((a, b) => a.n - b.n);
}

export function walkSeconds(model: WalkModel): number {
  const n = model.placed.length + model.unplaced.length;
  return n <= itemsPerBase ? baseSeconds : Math.min(longestSeconds, (n / itemsPerBase) * baseSeconds);
}

function beat(at: number, until: number, caption: string, lands: readonly string[] = [], shows: readonly SceneKey[] = []): Beat {
  return { at, until, caption, lands, shows };
}

function scriptedBeats(model: ScriptModel): Beat[] {
  const plate = model.plate ? `${model.plate.label}. ` : "";
  const paving = model.counts.find((count) => count.category === "asphalt");
  const conflicts = model.landmarks.filter((landmark) => landmark.kind === "conflict").length;
  return [
    beat(0, 3, `${plate}Built from your sheets.`),
    beat(3, 7, `Ground from ${model.contours.length} contour lines.`, [], ["terrain", "north", "street"]),
    beat(7, 11, "Drainage: pond, weir, rip-rap.", ["drainage"], ["water"]),
    beat(11, 16, paving ? `Paving: ${paving.display}.` : "Paving.", ["asphalt"]),
    beat(16, 20, "Curb and sidewalk.", ["curb", "sidewalk"]),
    beat(20, 24, "Signs, striping, casings.", ["signs", "striping", "water", "pipe", "sewer"]),
    beat(24, 27, `${conflicts} places the sheets disagree.`, ["erosion", "trees", "reference", "other"], ["wetland", "flags", "unplaced"]),
    beat(27, 30.01, "Every count, on the list."),
  ];
}

export function walkBeats(model: ScriptModel, seconds: number): Beat[] {
  const scale = seconds / baseSeconds;
  return scriptedBeats(model).map((b) => ({ ...b, at: b.at * scale, until: b.until * scale }));
}

// Each landing beat with the numbers of its items, in item number order.
export interface LandingGroup {
  beat: Beat;
  items: readonly number[];
}

export function landingGroups(model: WalkModel, beats: readonly Beat[]): LandingGroup[] {
  const items = walkItems(model);
  return beats
    .filter((b) => b.lands.length > 0)
    .map((b) => ({ beat: b, items: items.filter((item) => b.lands.includes(item.category)).map((item) => item.n) }));
}

function landedCount(group: LandingGroup, t: number): number {
  const { beat: b, items } = group;
  if (t >= b.until) return items.length;
  if (t <= b.at) return 0;
  return Math.floor((items.length * (t - b.at)) / (b.until - b.at) + 1e-9);
}

export function landedIn(groups: readonly LandingGroup[], t: number): Set<number> {
  return new Set(groups.flatMap((group) => group.items.slice(0, landedCount(group, t))));
}

export function landedItems(model: WalkModel, beats: readonly Beat[], t: number): Set<number> {
  return landedIn(landingGroups(model, beats), t);
}

// When each item lands: the i-th of a beat's c items at at + (i + 1) / c of the beat.
export function labelTimes(model: WalkModel, beats: readonly Beat[]): Map<number, number> {
  return new Map(
    landingGroups(model, beats).flatMap(({ beat: b, items }) =>
      items.map((n, i): [number, number] => [n, b.at + ((i + 1) / items.length) * (b.until - b.at)]),
    ),
  );
}

export function labelFade(time: number | undefined, t: number): number {
  if (time === undefined || t < time) return 0;
  return Math.min(1, (t - time) / labelFadeSeconds);
}

export function isShown(beats: readonly Beat[], key: SceneKey, t: number): boolean {
  return beats.some((b) => b.shows.includes(key) && t >= b.at);
}

// How far the terrain has risen out of the flat sheet, from 0 to 1.
export function terrainRise(beats: readonly Beat[], t: number): number {
  const rising = beats.find((b) => b.shows.includes("terrain"));
  if (!rising) return 1;
  if (t <= rising.at) return 0;
  if (t >= rising.until) return 1;
  return (t - rising.at) / (rising.until - rising.at);
}

export function currentBeat(beats: readonly Beat[], t: number): Beat | undefined {
  return beats.find((b) => b.at <= t && t < b.until) ?? beats[beats.length - 1];
}

export function walkCaption(beats: readonly Beat[], t: number, seconds: number): string {
  const current = currentBeat(beats, t);
  if (!current) return "";
  if (current !== beats[beats.length - 1]) return current.caption;
  const captionEnds = current.at + (Math.min(current.until, seconds) - current.at) * lastCaptionShare;
  return t < captionEnds ? current.caption : openListCaption;
}

// What one model's walk needs each frame, worked out once.
export interface WalkTimeline {
  seconds: number;
  beats: readonly Beat[];
  landing: readonly LandingGroup[];
  labelTimes: ReadonlyMap<number, number>;
}

export function prepareTimeline(model: ScriptModel, seconds = walkSeconds(model)): WalkTimeline {
  const beats = walkBeats(model, seconds);
  return { seconds, beats, landing: landingGroups(model, beats), labelTimes: labelTimes(model, beats) };
}
