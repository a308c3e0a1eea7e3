import { describe, expect, test } from "vitest";
import { isFirstUse, mainScreen, shownPlanSet, shownVersion } from "../../src/workspace/shown";
import { progressPercent, stepStates } from "../../src/workspace/run_steps";
import { notRecordedMessage, offlineMessage, pendingMessage } from "../../src/workspace/outcome_message";
import type { StoredPlanSet, VersionRecord } from "../../src/records/stored_plan_set";
import type { TakeoffResult } from "../../src/records/takeoff_result";
import { alreadyRunning } from "../../src/workspace/file_refusal";
import {
  escapeTarget,
  initialWorkspaceState,
  tourShown,
  workspaceReducer,
  type WorkspaceEvent,
  type WorkspaceState,
} from "../../src/workspace/workspace_state";
import { tourMarks } from "../../src/help/tour_marks";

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

describe("the workspace's transitions", () => {
  const listed = (state: WorkspaceState, sets: StoredPlanSet[]) => workspaceReducer(state, { type: "listRead", planSets: sets });
  const step = (state: WorkspaceState, ...events: WorkspaceEvent[]) => events.reduce(workspaceReducer, state);
  const fresh = initialWorkspaceState(false);
  const withSet = listed(fresh, [set("a", [1])]);

  test("a run started here clears the message, the pick and the walk and shows the overlay; one followed keeps them", () => {
    const busy: WorkspaceState = {
      ...withSet,
      message: "old",
      view: "schedule",
      selection: { kind: "item", n: 3 },
      focus: { page: 0, inX: 1, inY: 2, tone: "gold" },
      walkOpen: true,
    };
    const started = step(busy, { type: "runStarted", displayName: "North", startedAt: 5 });
    expect(started).toMatchObject({ message: null, view: "overlay", selection: null, focus: null, walkOpen: false, itemMode: true });
    expect(started.run).toEqual({ displayName: "North", stage: { step: "read", message: "Opening the plan set" }, startedAt: 5 });
    const attached = step(busy, { type: "runAttached", displayName: "North", startedAt: 5 });
    expect(attached).toMatchObject({ message: "old", view: "schedule", selection: { kind: "item", n: 3 }, walkOpen: false });
  });

  test("a stage reported after the run ended changes nothing", () => {
    const ended = step(withSet, { type: "runStarted", displayName: "N", startedAt: 0 }, { type: "runEnded" });
    expect(step(ended, { type: "stageReported", stage: { step: "video", message: "x" } })).toBe(ended);
  });

  test("a delivered run chooses the new version and ends the held delivery; an unread list stays as it was", () => {
    const held = step(withSet, { type: "deliveryHeld", pending: { id: "p", displayName: "N" }, message: "m" });
    const delivered = step(held, { type: "delivered", planSets: [set("b", [1, 2]), set("a", [1])], planSetId: "b", n: 2 });
    expect(delivered).toMatchObject({ pending: null, chosenId: "b", chosenN: 2 });
    expect(delivered.planSets.map((s) => s.id)).toEqual(["b", "a"]);
    expect(step(held, { type: "delivered", planSets: null, planSetId: "b", n: 1 }).planSets).toBe(held.planSets);
  });

  test("a held delivery found at the start does not replace one shown or its message", () => {
    const shown = step(withSet, { type: "deliveryHeld", pending: { id: "mine", displayName: "N" }, message: "mine" });
    const found = step(shown, { type: "heldDeliveryFound", pending: { id: "old", displayName: "O" }, message: "old" });
    expect(found).toMatchObject({ pending: { id: "mine" }, message: "mine" });
  });

  test("only the already-running line goes when the run is over", () => {
    expect(step({ ...withSet, message: alreadyRunning }, { type: "runOver" }).message).toBeNull();
    expect(step({ ...withSet, message: "failed" }, { type: "runOver" }).message).toBe("failed");
  });

  test.each([
    ["overlay", "help"],
    ["help", "overlay"],
    ["schedule", "help"],
  ] as const)("Help from %s shows %s", (from, to) => {
    expect(step({ ...withSet, view: from }, { type: "helpToggled" }).view).toBe(to);
  });

  test("back from help returns to the overlay and the list; from a view it keeps the view", () => {
    expect(step({ ...withSet, view: "help", itemMode: true }, { type: "backPressed" })).toMatchObject({ view: "overlay", itemMode: false });
    expect(step({ ...withSet, view: "conflicts", itemMode: true }, { type: "backPressed" }).view).toBe("conflicts");
  });

  test("help from the account sheet closes it and brings the main area forward", () => {
    const opened = step(withSet, { type: "accountOpened" });
    expect(step(opened, { type: "helpFromAccount" })).toMatchObject({ accountOpen: false, view: "help", itemMode: true });
  });

  test("choosing a plan set shows its last version and drops the pick; choosing a version keeps it", () => {
    const picked = { ...withSet, chosenN: 1, selection: { kind: "conflict", id: "C1" } as const };
    expect(step(picked, { type: "planSetChosen", id: "a" })).toMatchObject({ chosenId: "a", chosenN: null, selection: null });
    expect(step(picked, { type: "versionChosen", n: 2 })).toMatchObject({ chosenN: 2, selection: { id: "C1" } });
  });

  test("the walk's quantity list closes the walk on the schedule", () => {
    expect(step(withSet, { type: "walkOpened" }, { type: "quantityListFromWalk" })).toMatchObject({ walkOpen: false, view: "schedule" });
  });
});

describe("the tour in the workspace's record", () => {
  const step = (state: WorkspaceState, ...events: WorkspaceEvent[]) => events.reduce(workspaceReducer, state);
  const withSets = (seen: boolean) => step(initialWorkspaceState(seen), { type: "listRead", planSets: [set("a", [1])] });

  test.each([
    ["not seen, a plan set listed", withSets(false), true],
    ["not seen, nothing listed", initialWorkspaceState(false), false],
    ["seen, a plan set listed", withSets(true), false],
    ["not seen, the walk open", step(withSets(false), { type: "walkOpened" }), false],
  ])("shows by itself: %s", (_, state, shown) => {
    expect(tourShown(state)).toBe(shown);
  });

  test("Next walks the marks and stops at the last; Done marks it seen", () => {
    const advanced = Array.from({ length: tourMarks.length + 2 }, () => ({ type: "tourAdvanced" }) as const);
    const atEnd = step(withSets(false), ...advanced);
    expect(atEnd.tour.mark).toBe(tourMarks.length - 1);
    const done = step(atEnd, { type: "tourEnded" });
    expect(done.tour).toEqual({ seen: true, asked: false, mark: 0 });
    expect(tourShown(done)).toBe(false);
  });

  test("asked again it shows from mark 1 on the overlay, even with nothing listed", () => {
    const seen = { ...initialWorkspaceState(true), view: "help" as const, accountOpen: true };
    const again = step(seen, { type: "tourRestarted" });
    expect(again).toMatchObject({ view: "overlay", accountOpen: false, tour: { seen: false, asked: true, mark: 0 } });
    expect(tourShown(again)).toBe(true);
  });

  test("the walk hides it without marking it done; closing the walk shows it again from mark 1", () => {
    const atThird = step(withSets(false), { type: "tourAdvanced" }, { type: "tourAdvanced" });
    const walking = step(atThird, { type: "walkOpened" });
    expect(tourShown(walking)).toBe(false);
    expect(walking.tour.seen).toBe(false);
    const back = step(walking, { type: "walkClosed" });
    expect(tourShown(back)).toBe(true);
    expect(back.tour.mark).toBe(0);
  });

  test.each([
    ["the account sheet first", { accountOpen: true, selection: { kind: "item", n: 1 } as const }, false, "account"],
    ["then the tour, even while typing", { selection: { kind: "item", n: 1 } as const }, true, "tour"],
    ["then the details, not while typing", { tour: { seen: true, asked: false, mark: 0 }, selection: { kind: "item", n: 1 } as const }, false, "selection"],
    ["nothing while typing", { tour: { seen: true, asked: false, mark: 0 }, selection: { kind: "item", n: 1 } as const }, true, null],
  ] as const)("Escape closes %s", (_, changes, typing, target) => {
    const state = { ...withSets(false), ...changes };
    expect(escapeTarget(state, typing)).toBe(target);
    const after = step(state, { type: "escapePressed", typing });
    if (target === "account") expect(after.accountOpen).toBe(false);
    if (target === "tour") expect(after.tour.seen).toBe(true);
    if (target === "selection") expect(after.selection).toBeNull();
    if (target === null) expect(after).toBe(state);
  });
});
