// What a click on a sheet picks: the item or conflict reading whose spot is nearest the click,
// when the click falls on it or close by.
import type { ConflictRecord as Conflict, ItemRecord as Item, LocationRecord as Location } from "../records/takeoff_result";
import type { Selection } from "./picking";

export interface SheetHit {
  selection: NonNullable<Selection>;
  location: Location;
}

// A click within this many inches of a spot's box still takes it: the drawn box and its number
// stand a little outside the text they mark.
const slackIn = 0.15;

// How far the click is from the location's box (0 inside it), in inches; beyond reach, Infinity.
function reach(location: Location, inX: number, inY: number): number {
  // The box is in the page's own units, which a turned page swaps: its larger side holds either way.
  const half = Math.max(location.x1 - location.x0, location.y1 - location.y0) / 72 / 2;
  const dx = Math.max(0, Math.abs(inX - location.inX) - half);
  const dy = Math.max(0, Math.abs(inY - location.inY) - half);
  const distance = Math.hypot(dx, dy);
  return distance <= slackIn ? distance + Math.hypot(inX - location.inX, inY - location.inY) / 1000 : Infinity;
}

// The nearest item or conflict reading on result page `page` at (`inX`, `inY`) inches; null
// when nothing is within reach. Items come before conflicts at equal distance.
export function hitOnSheet(
  items: readonly Item[],
  conflicts: readonly Conflict[],
  page: number,
  inX: number,
  inY: number,
): SheetHit | null {
  let best: SheetHit | null = null;
  let bestReach = Infinity;
  const consider = (selection: NonNullable<Selection>, location: Location) => {
    if (location.page !== page) return;
    const distance = reach(location, inX, inY);
    if (distance < bestReach) {
      bestReach = distance;
      best = { selection, location };
    }
  };
  for (const item of items) for (const location of item.locs) consider({ kind: "item", n: item.n }, location);
  for (const conflict of conflicts)
    for (const value of conflict.values)
      for (const location of value.locs) consider({ kind: "conflict", id: conflict.id }, location);
  return best;
}
