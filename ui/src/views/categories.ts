// The category table as the interface shows it: label and colour of each category key. The
// engine holds the same table; the two must stay equal.

export interface CategoryInfo {
  key: string;
  label: string;
  unitHint: string;
  color: readonly [number, number, number];
}

const table: readonly CategoryInfo[] = [
  { key: "drainage", label: "Drainage structures", unitHint: "EA", color: [0.12, 0.3, 0.55] },
  { key: "pipe", label: "Pipe", unitHint: "LF", color: [0.1, 0.45, 0.62] },
  { key: "water", label: "Water", unitHint: "EA/LF", color: [0.16, 0.52, 0.74] },
  { key: "sewer", label: "Sanitary sewer", unitHint: "EA/LF", color: [0.1, 0.5, 0.42] },
  { key: "asphalt", label: "Asphalt paving", unitHint: "SF/SY", color: [0.34, 0.33, 0.31] },
  { key: "curb", label: "Curb & gutter", unitHint: "LF", color: [0.55, 0.4, 0.22] },
  { key: "sidewalk", label: "Sidewalk", unitHint: "SF", color: [0.68, 0.58, 0.36] },
  { key: "striping", label: "Striping & markings", unitHint: "LF/EA", color: [0.72, 0.53, 0.09] },
  { key: "signs", label: "Signs", unitHint: "EA", color: [0.85, 0.55, 0.12] },
  { key: "trees", label: "Trees", unitHint: "EA", color: [0.2, 0.5, 0.22] },
  { key: "erosion", label: "Erosion control", unitHint: "LF/EA", color: [0.45, 0.48, 0.2] },
  { key: "window", label: "Windows", unitHint: "EA", color: [0.16, 0.42, 0.72] },
  { key: "door", label: "Doors", unitHint: "EA", color: [0.1, 0.55, 0.45] },
  { key: "opening", label: "Openings & storefront", unitHint: "EA", color: [0.45, 0.3, 0.66] },
  { key: "reference", label: "Reference (existing / borings)", unitHint: "EA", color: [0.45, 0.47, 0.5] },
  { key: "other", label: "Other", unitHint: "as drawn", color: [0.38, 0.4, 0.44] },
];

const byKey = new Map(table.map((row) => [row.key, row]));

// The row of a category key; a key the table does not know reads as "Other".
export function categoryInfo(key: string): CategoryInfo {
  return byKey.get(key) ?? (byKey.get("other") as CategoryInfo);
}

// A colour of fractions from 0 to 1 as CSS: each component × 255, halves upward.
export function cssColor(color: readonly [number, number, number]): string {
  const [r, g, b] = color.map((c) => Math.round(c * 255));
  return `rgb(${r}, ${g}, ${b})`;
}
