import { describe, expect, test } from "vitest";
import { isFirstUse, mainScreen, shownPlanSet, shownVersion } from "../../src/workspace/shown";
import { progressPercent, stepStates } from "../../src/workspace/run_steps";
import { notRecordedMessage, offlineMessage, pendingMessage } from "../../src/workspace/outcome_message";
import type { StoredPlanSet, VersionRecord } from "../../src/records/stored_plan_set";
import type { TakeoffResult } from "../../src/records/takeoff_result";

const result = {} as TakeoffResult;
const v = (n: number) => ({ n, result }) as VersionRecord;
const set = (id: string, ns: number[]) => ({ id, versions: ns.map(v) }) as StoredPlanSet;

describe("shown plan set and version", () => {
  const sets = [set("new", [1, 3]), set("old", [1])];

  test.each([
    ["old", "old"],
    [null, "new"],
    // A chosen id that is no longer listed falls back to the newest.
    ["gone", "new"],
  ])("chosen %s shows %s", (chosen, shown) => {
    expect(shownPlanSet(sets, chosen)?.id).toBe(shown);
  });

  test("no plan sets shows none", () => {
    expect(shownPlanSet([], null)).toBeNull();
    expect(shownVersion(null, 1)).toBeNull();
  });

  test.each([
    [1, 1],
    [null, 3],
    // Versions are numbered, not counted: number 2 does not exist here.
    [2, 3],
  ])("chosen version %s shows v%s", (chosen, n) => {
    expect(shownVersion(sets[0] ?? null, chosen)?.n).toBe(n);
  });

  test("a plan set without versions shows no version", () => {
    expect(shownVersion(set("x", []), null)).toBeNull();
  });
});

describe("first use and the main screen", () => {
  const idle = { result: null, running: false, pending: false, planSets: 0, view: "overlay" as const };

  test("first use needs nothing at all to show", () => {
    expect(isFirstUse(idle)).toBe(true);
    expect(isFirstUse({ ...idle, running: true })).toBe(false);
    expect(isFirstUse({ ...idle, pending: true })).toBe(false);
    expect(isFirstUse({ ...idle, planSets: 1 })).toBe(false);
    expect(isFirstUse({ ...idle, view: "help" })).toBe(false);
  });

  test("precedence: help, run, pending, result, empty", () => {
    const all = { view: "overlay" as const, running: true, pending: true, result };
    expect(mainScreen({ ...all, view: "help" })).toBe("help");
    expect(mainScreen(all)).toBe("run");
    expect(mainScreen({ ...all, running: false })).toBe("pending");
    expect(mainScreen({ ...all, running: false, pending: false })).toBe("result");
    expect(mainScreen({ ...all, running: false, pending: false, result: null })).toBe("empty");
  });
});

describe("run steps", () => {
  test.each([
    ["read", ["now", "later", "later", "later"]],
    ["video", ["done", "done", "now", "later"]],
    ["deliver", ["done", "done", "done", "now"]],
    ["done", ["done", "done", "done", "done"]],
  ] as const)("stage %s", (step, states) => {
    expect(stepStates({ step, message: "" })).toEqual(states);
  });

  test.each([
    [undefined, null],
    [0, 0],
    [0.004, 0],
    [0.005, 1],
    [2 / 3, 67],
    [1, 100],
  ])("fraction %s fills %s %%", (fraction, percent) => {
    const stage = fraction === undefined ? { step: "read" as const, message: "" } : { step: "read" as const, message: "", fraction };
    expect(progressPercent(stage)).toBe(percent);
  });
});

describe("the pending delivery's message", () => {
  test.each([
    [{ ok: false, status: 0, reason: "offline" }, offlineMessage],
    [{ ok: false, status: 0 }, offlineMessage],
    [{ ok: false, status: 200, reason: "offline" }, offlineMessage],
    [{ ok: false, status: 500 }, notRecordedMessage],
    [{ ok: "true", status: 200 }, notRecordedMessage],
  ])("%o", (answer, message) => {
    expect(pendingMessage(answer)).toBe(message);
  });
});
