// The walk dialog's own sentences, from the site model and the walk's state.
import type { SiteModel, UnplacedItem } from "../records/site_model";
import { walkNumber } from "./walk_number";

// "Ground from … contour lines and … labelled elevations on …", then the pond's bottom and the
// exaggeration once the scene knows it.
export function sourceLine(model: Pick<SiteModel, "contours" | "elevations" | "source" | "pond">, vex: number | null): string {
  let line = `Ground from ${model.contours.length} contour lines and ${model.elevations.length} labelled elevations on ${model.source.sheets.join(" + ")}`;
  if (model.pond?.bottom !== null && model.pond?.bottom !== undefined) line += ` · pond bottom ${walkNumber(model.pond.bottom)} ft`;
  if (vex !== null && vex > 1) line += ` · vertical exaggeration ${vex}×`;
  return line;
}

export function walkTime(t: number, seconds: number): string {
  return `${t.toFixed(1)}s / ${seconds.toFixed(0)}s`;
}

// The truth panel's list of what could not be placed: the first six, then how many more.
export function unplacedLines(unplaced: readonly UnplacedItem[]): string[] {
  const shown = unplaced.slice(0, 6).map((item) => `#${item.n} ${item.description} — ${item.sheet}: ${item.why}`);
  return unplaced.length > 6 ? [...shown, `and ${unplaced.length - 6} more`] : shown;
}

export function quantityText(item: { quantity: number; unit: string; quantityKnown: boolean }): string {
  return item.quantityKnown ? `${walkNumber(item.quantity)} ${item.unit}` : "not stated on the plans";
}

export function firstFrameText(seconds: number): string {
  return `First frame in ${seconds.toFixed(2)} seconds`;
}
