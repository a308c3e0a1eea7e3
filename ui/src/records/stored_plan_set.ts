// A plan set as the local store keeps it, with its delivered versions (oldest first).
import type { SiteModel } from "./site_model";
import type { TakeoffResult } from "./takeoff_result";

export const deliverableNames = [
  "Overlay.pdf",
  "Schedule.xlsx",
  "Discrepancies.md",
  "Summary.pdf",
  "Walkthrough.mp4",
] as const;

export type DeliverableName = (typeof deliverableNames)[number];

export interface DeliverableFile {
  name: DeliverableName;
  bytes: number;
  sha256: string;
}

export interface VersionRecord {
  n: number;
  createdAt: string;
  elapsedMs: number;
  result: TakeoffResult;
  files: DeliverableFile[];
  folder: string | null;
  // The Site model the walk shows; null when the set has no usable site.
  site: SiteModel | null;
  delivered: boolean;
}

export interface StoredPlanSet {
  id: string;
  accountId: string;
  name: string;
  fileName: string;
  bytes: number;
  createdAt: string;
  versions: VersionRecord[];
}

// The key of one deliverable of one version in the file store.
export function fileKey(planSetId: string, n: number, fileName: DeliverableName): string {
  return `${planSetId}/v${n}/${fileName}`;
}
