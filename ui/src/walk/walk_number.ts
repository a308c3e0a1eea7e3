// Quantities and elevations as the walk writes them: en-US digit grouping, at most 2 decimals.
const walkFormat = new Intl.NumberFormat("en-US", { maximumFractionDigits: 2 });

export function walkNumber(value: number): string {
  return walkFormat.format(value);
}
