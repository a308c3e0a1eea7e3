// Texts the result views show: locations, sheet labels, quantities and sizes.
import type { LocationRecord as Location, SheetRecord as Sheet } from "../records/takeoff_result";

// "{x} in right, {y} in down" with one decimal each.
export function whereOnSheet(location: Pick<Location, "inX" | "inY">): string {
  return `${location.inX.toFixed(1)} in right, ${location.inY.toFixed(1)} in down`;
}

// "{sheet} · {x} in right, {y} in down".
export function locationLabel(location: Pick<Location, "sheet" | "inX" | "inY">): string {
  return `${location.sheet} · ${whereOnSheet(location)}`;
}

// All lower case, then each letter or digit at the start or after white space upper case.
export function titleCase(text: string): string {
  return text.toLowerCase().replace(/(^|\s)\w/g, (start) => start.toUpperCase());
}

// The viewer's name of a sheet: its label, then " · " and its title in title case when it has one.
export function sheetLabel(sheet: Pick<Sheet, "label" | "title">): string {
  return sheet.title ? `${sheet.label} · ${titleCase(sheet.title)}` : sheet.label;
}

const usFormat = new Intl.NumberFormat("en-US", { maximumFractionDigits: 3 });

// US number format: digit grouping, at most three decimals.
export function usNumber(value: number): string {
  return usFormat.format(value);
}

const mebibyte = 1048576;

// A file size in MB: one decimal above one MB, two otherwise.
export function sizeText(bytes: number): string {
  return `${(bytes / 1024 / 1024).toFixed(bytes > mebibyte ? 1 : 2)} MB`;
}
