// The walk's running counter: per category, what of it has landed so far.
import type { PlacedItem, SiteModel } from "../records/site_model";
import { walkItems } from "./timeline";
import { walkNumber } from "./walk_number";

export type TalliedItem = Pick<PlacedItem, "quantity" | "unit" | "quantityKnown" | "work">;

export interface CounterRow {
  category: string;
  label: string;
  display: string;
  // Every item of the category has landed.
  done: boolean;
}

interface Tally {
  unit: string;
  work: TalliedItem["work"];
  total: number;
}

// Known quantities summed per unit and work, in order of first appearance, new work first.
function tallies(items: readonly TalliedItem[]): Tally[] {
  const byPair = new Map<string, Tally>();
  for (const item of items.filter((i) => i.quantityKnown)) {
    const pair = JSON.stringify([item.unit, item.work]);
    const tally = byPair.get(pair) ?? { unit: item.unit, work: item.work, total: 0 };
    tally.total += item.quantity;
    byPair.set(pair, tally);
  }
  const all = [...byPair.values()];
  return [...all.filter((t) => t.work === "new"), ...all.filter((t) => t.work !== "new")];
}

function tallyText(tally: Tally): string {
  const text = `${walkNumber(tally.total)} ${tally.unit}`;
  return tally.work === "removal" ? `${text} removed` : text;
}

// "1,250.5 SF · 40 LF removed · 2 to measure"; "to measure" when nothing is known, "—" for no items.
export function runningDisplay(items: readonly TalliedItem[]): string {
  const parts = tallies(items)
    .filter((t) => t.total > 0)
    .map(tallyText);
  const unknown = items.filter((i) => !i.quantityKnown).length;
  if (unknown > 0) parts.push(`${unknown} to measure`);
  if (parts.length > 0) return parts.join(" · ");
  return items.length > 0 ? "to measure" : "—";
}

export function counterRows(model: Pick<SiteModel, "counts" | "placed" | "unplaced">, landed: ReadonlySet<number>): CounterRow[] {
  const items = walkItems(model);
  return model.counts.map(({ category, label }) => {
    const ofCategory = items.filter((item) => item.category === category);
    const landedOfCategory = ofCategory.filter((item) => landed.has(item.n));
    return {
      category,
      label,
      display: landedOfCategory.length > 0 ? runningDisplay(landedOfCategory) : "—",
      done: ofCategory.length > 0 && landedOfCategory.length === ofCategory.length,
    };
  });
}
