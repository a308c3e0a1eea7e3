// The Takeoff result as the engine stores it with each version, field for field.

export interface PlanSetRecord {
  name: string;
  fileName: string;
  bytes: number;
  pages: number;
}

// One field of a sheet's title block as its second reading found it.
export interface TitleBlockField {
  value: string;
  label: string;
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

// A remark on one sheet: where a value was read, or (verify) a reading that disagrees.
export interface SheetNote {
  text: string;
  verify: boolean;
}

export interface SheetRecord {
  page: number;
  number: string;
  title: string;
  scale: string | null;
  kind: "vector" | "mixed" | "raster";
  widthIn: number;
  heightIn: number;
  label: string;
  // Added by later versions of the engine; absent from earlier stored results.
  titleBlock?: {
    number: TitleBlockField | null;
    title: TitleBlockField | null;
    scale: TitleBlockField | null;
    project: TitleBlockField | null;
  } | null;
  notes?: SheetNote[];
  // A digest of the sheet's words; absent for scans and from earlier stored results.
  fingerprint?: string;
}

export interface LocationRecord {
  page: number;
  sheet: string;
  x: number;
  y: number;
  x0: number;
  y0: number;
  x1: number;
  y1: number;
  inX: number;
  inY: number;
  text: string;
}

export interface ItemRecord {
  key: string;
  mark: string;
  category: string;
  description: string;
  dimensions: string;
  spec: string;
  quantity: number;
  quantityKnown: boolean;
  work: "new" | "removal";
  unit: string;
  sheets: string[];
  locs: LocationRecord[];
  status: "OK" | "VERIFY";
  reason: string;
  note?: string;
  source: "schedule" | "tag" | "callout" | "table" | "keyword";
  existing?: boolean;
  n: number;
}

export interface ConflictValue {
  value: string;
  display: string;
  locs: LocationRecord[];
}

export interface ConflictRecord {
  id: string;
  kind: string;
  attribute: string;
  subject: string;
  values: ConflictValue[];
  headline: string;
  why: string;
  delta: string;
  severity: "high" | "medium";
}

export interface TotalPart {
  unit: string;
  work: "new" | "removal";
  total: number;
}

export interface CategoryTotal {
  category: string;
  label: string;
  unitHint: string;
  rows: number;
  verify: number;
  unknown: number;
  parts: TotalPart[];
  display: string;
  empty: boolean;
}

export interface TruthRecord {
  found: number;
  categorized: number;
  other: number;
  unknown: number;
  verify: number;
  offSheet: number;
  sheetsWithNoItems: string[];
  ok: boolean;
  misses: string[];
}

export interface SiteDataRow {
  label: string;
  value: number;
  unit: string;
  loc: LocationRecord;
}

export interface TakeoffResult {
  engineVersion: string;
  planSet: PlanSetRecord;
  sheets: SheetRecord[];
  items: ItemRecord[];
  conflicts: ConflictRecord[];
  totals: CategoryTotal[];
  truth: TruthRecord;
  areas: SiteDataRow[];
  notes: string[];
  startedAt: string;
  finishedAt: string;
  elapsedMs: number;
}
