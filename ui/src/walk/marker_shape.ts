// Which little model stands for a placed item on the site: the first rule that holds.
import type { PlacedItem } from "../records/site_model";

export type MarkerShape = "sign" | "weir" | "casing" | "tree" | "fence" | "pad" | "stripe" | "structure" | "area";

export function markerShape(item: Pick<PlacedItem, "category" | "description">): MarkerShape {
  const text = item.description.toUpperCase();
  if (item.category === "signs") return "sign";
  if (/CONTROL STRUCTURE|WEIR/.test(text)) return "weir";
  if (/CASING/.test(text)) return "casing";
  if (item.category === "trees") return "tree";
  if (/SILT FENCE/.test(text)) return "fence";
  if (/CONSTRUCTION ENTRANCE/.test(text)) return "pad";
  if (/CROSSWALK|STOP BAR|STRIPE|MARKING|PARKING/.test(text)) return "stripe";
  if (item.category === "drainage" || item.category === "water" || item.category === "sewer") return "structure";
  return "area";
}

// A tree marked for removal stands as a stump.
export function isRemoval(item: Pick<PlacedItem, "description">): boolean {
  return /REMOV/i.test(item.description);
}
