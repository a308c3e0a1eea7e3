// What picking in the result views does to the workspace's view, selection and focus.
import type { View } from "../workspace/shown";
import type { ConflictRecord as Conflict, ItemRecord as Item, LocationRecord as Location } from "../records/takeoff_result";
import type { SheetHit } from "./sheet_hits";

export type Tone = "gold" | "flag";

export type Selection = { kind: "item"; n: number } | { kind: "conflict"; id: string } | null;

// A spot on a sheet: the result page, inches right and down, and the box's tone. A spot picked
// on the sheet itself is framed where the person is looking, without moving the view.
export interface Focus {
  page: number;
  inX: number;
  inY: number;
  tone: Tone;
  onSheet?: true;
}

export interface Picking {
  view: View;
  selection: Selection;
  focus: Focus | null;
}

function focusOn(location: Location | undefined, tone: Tone): Focus | null {
  return location ? { page: location.page, inX: location.inX, inY: location.inY, tone } : null;
}

// An item: its first location framed in gold; the view stays.
export function pickItem(state: Picking, item: Item): Picking {
  return { ...state, selection: { kind: "item", n: item.n }, focus: focusOn(item.locs[0], "gold") ?? state.focus };
}

// A conflict: the first location of its first value framed as a flag; the view stays.
export function pickConflict(state: Picking, conflict: Conflict): Picking {
  const first = conflict.values[0]?.locs[0];
  return { ...state, selection: { kind: "conflict", id: conflict.id }, focus: focusOn(first, "flag") ?? state.focus };
}

// A location shown on its sheet: the overlay view, framed in the tone of where it came from.
export function showLocation(state: Picking, location: Location, tone: Tone): Picking {
  return { ...state, view: "overlay", focus: focusOn(location, tone) };
}

// A spot clicked on the shown sheet: its item or conflict, framed where it was clicked.
export function pickOnSheet(state: Picking, hit: SheetHit): Picking {
  const tone: Tone = hit.selection.kind === "item" ? "gold" : "flag";
  const { page, inX, inY } = hit.location;
  return { ...state, selection: hit.selection, focus: { page, inX, inY, tone, onSheet: true } };
}

// "Back to the run": the details panel returns to the run summary.
export function backToRun(state: Picking): Picking {
  return { ...state, selection: null };
}
