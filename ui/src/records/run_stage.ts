// One progress report of a run, and what a run or a retry comes back with.
import type { StoredPlanSet, VersionRecord } from "./stored_plan_set";

export type RunStep = "read" | "markup" | "video" | "deliver" | "done";

export interface RunStage {
  step: RunStep;
  message: string;
  page?: number;
  pages?: number;
  fraction?: number;
}

// The web API's answer to a delivery record, with the HTTP status (0 when it was not reached).
export interface DeliveryAnswer {
  ok?: unknown;
  status: number;
  reason?: string;
  [field: string]: unknown;
}

// A finished run as the service reports it. A delivery that was not recorded stays with the
// service; `pending` names it for a retry.
export interface RunOutcome {
  set: StoredPlanSet;
  version: VersionRecord;
  answer: DeliveryAnswer;
  pending: string | null;
}
