// A plan set as the local store keeps it: its versions, each with its result and the five
// deliverables' sizes and digests.
import type { TakeoffResult } from "./takeoff";

export interface DeliverableFile {
  name: string;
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
  // The site model travels with the version; the result views do not read it.
  site: unknown;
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
