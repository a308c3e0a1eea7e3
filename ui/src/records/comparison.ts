// What changed between two versions of a plan set, as the service's comparison route answers.
import type { LocationRecord } from "./takeoff_result";

export interface ComparedSet {
  name: string;
  fileName: string;
  sheets: number;
  items: number;
  finishedAt: string;
}

export interface SheetSide {
  page: number;
  label: string;
}

export type SheetChangeKind = "added" | "removed" | "revised" | "unchanged" | "unchecked";

export interface SheetChange {
  change: SheetChangeKind;
  number: string;
  title: string;
  before: SheetSide | null;
  after: SheetSide | null;
}

export interface ItemSide {
  n: number;
  quantity: number;
  quantityKnown: boolean;
  unit: string;
  status: string;
  loc: LocationRecord;
}

export interface ItemChange {
  change: "changed" | "new" | "gone";
  category: string;
  mark: string;
  description: string;
  before: ItemSide | null;
  after: ItemSide | null;
}

export interface ConflictSide {
  id: string;
  loc: LocationRecord | null;
}

export interface ConflictChange {
  change: "new" | "resolved" | "open";
  kind: string;
  attribute: string;
  subject: string;
  headline: string;
  severity: string;
  before: ConflictSide | null;
  after: ConflictSide | null;
}

export interface TotalChange {
  category: string;
  label: string;
  before: string;
  after: string;
  changed: boolean;
}

export interface ChangeCounts {
  sheetsAdded: number;
  sheetsRemoved: number;
  sheetsRevised: number;
  sheetsUnchecked: number;
  itemsChanged: number;
  itemsNew: number;
  itemsGone: number;
  conflictsNew: number;
  conflictsResolved: number;
  conflictsOpen: number;
  totalsChanged: number;
}

export interface Comparison {
  before: ComparedSet;
  after: ComparedSet;
  verdict: "changes" | "none" | "different";
  headline: string;
  matchedSheets: number;
  counts: ChangeCounts;
  sheets: SheetChange[];
  items: ItemChange[];
  conflicts: ConflictChange[];
  totals: TotalChange[];
  notes: string[];
}
