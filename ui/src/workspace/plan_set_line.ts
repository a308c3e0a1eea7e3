// The line under a plan set's name in the list: "Mar 5 · 14 sheets · 3 conflicts".
import type { StoredPlanSet } from "../records/stored_plan_set";

const shortDate = new Intl.DateTimeFormat("en-US", { month: "short", day: "numeric" });

export interface PlanSetLine {
  date: string;
  sheets: string;
  conflicts: string;
  // The conflict count is shown in the flag colour.
  flagged: boolean;
}

export function planSetLine(set: StoredPlanSet): PlanSetLine {
  const last = set.versions[set.versions.length - 1];
  const sheets = last?.result.sheets.length ?? 0;
  const conflicts = last?.result.conflicts.length ?? 0;
  const created = new Date(set.createdAt);
  return {
    date: Number.isNaN(created.getTime()) ? "" : shortDate.format(created),
    sheets: `${sheets} sheets`,
    conflicts: `${conflicts} conflicts`,
    flagged: conflicts > 0,
  };
}

export function planSetLineText(line: PlanSetLine): string {
  return [line.date, line.sheets, line.conflicts].filter((part) => part !== "").join(" · ");
}

export function planSetCount(n: number): string {
  return n === 1 ? "1 plan set" : `${n} plan sets`;
}
