// What the workspace shows, derived from its state.
import type { StoredPlanSet, VersionRecord } from "../records/stored_plan_set";
import type { TakeoffResult } from "../records/takeoff_result";

export type View = "overlay" | "conflicts" | "schedule" | "compare" | "help";

export function shownPlanSet(sets: readonly StoredPlanSet[], chosenId: string | null): StoredPlanSet | null {
  return sets.find((set) => set.id === chosenId) ?? sets[0] ?? null;
}

export function shownVersion(set: StoredPlanSet | null, chosenN: number | null): VersionRecord | null {
  if (!set) return null;
  return set.versions.find((v) => v.n === chosenN) ?? set.versions[set.versions.length - 1] ?? null;
}

export function shownResult(version: VersionRecord | null): TakeoffResult | null {
  return version?.result ?? null;
}

export function isFirstUse(state: {
  result: TakeoffResult | null;
  running: boolean;
  pending: boolean;
  planSets: number;
  view: View;
}): boolean {
  return !state.result && !state.running && !state.pending && state.planSets === 0 && state.view !== "help";
}

// Which main screen shows, in order of precedence.
export type MainScreen = "help" | "run" | "pending" | "result" | "empty";

export function mainScreen(state: {
  view: View;
  running: boolean;
  pending: boolean;
  result: TakeoffResult | null;
}): MainScreen {
  if (state.view === "help") return "help";
  if (state.running) return "run";
  if (state.pending) return "pending";
  if (state.result) return "result";
  return "empty";
}
