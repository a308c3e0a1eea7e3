// The workspace's state as one record and every change to it as one pure step:
// (state, event) → state. The component turns what happens on screen and in the service into
// events; what the screen shows is derived from the record (shown.ts).
import type { RunStage } from "../records/run_stage";
import type { StoredPlanSet } from "../records/stored_plan_set";
import type { Focus, Picking, Selection } from "../views/picking";
import { tourMarks } from "../help/tour_marks";
import { alreadyRunning } from "./file_refusal";
import type { RunningPlanSet } from "./RunView";
import type { View } from "./shown";

// A run whose files are ready but whose delivery was not recorded.
export interface PendingDelivery {
  id: string;
  displayName: string;
}

export interface TourState {
  // The completion entry read "done" at the start, or the tour was ended since.
  seen: boolean;
  // Asked for again (help view or account sheet): shown even before any plan set is listed.
  asked: boolean;
  // The current mark's position, from 0.
  mark: number;
}

export interface WorkspaceState {
  planSets: StoredPlanSet[];
  // Whether the list has been read once; until then the empty state waits, so a returning
  // person's list is not preceded by a flash of the first-use screen.
  listed: boolean;
  chosenId: string | null;
  chosenN: number | null;
  view: View;
  selection: Selection;
  focus: Focus | null;
  run: RunningPlanSet | null;
  pending: PendingDelivery | null;
  retrying: boolean;
  message: string | null;
  // At phone width: the main area (rather than the list) is shown.
  itemMode: boolean;
  accountOpen: boolean;
  walkOpen: boolean;
  tour: TourState;
}

export type WorkspaceEvent =
  | { type: "listRead"; planSets: StoredPlanSet[] }
  | { type: "listUnread" }
  | { type: "heldDeliveryFound"; pending: PendingDelivery; message: string }
  | { type: "runStarted"; displayName: string; startedAt: number }
  | { type: "runAttached"; displayName: string; startedAt: number }
  | { type: "stageReported"; stage: RunStage }
  | { type: "runEnded" }
  | { type: "runOver" }
  | { type: "deliveryHeld"; pending: PendingDelivery; message: string }
  | { type: "delivered"; planSets: StoredPlanSet[] | null; planSetId: string; n: number }
  | { type: "retryStarted" }
  | { type: "retryEnded" }
  | { type: "fileRefused"; message: string }
  | { type: "messageShown"; message: string }
  | { type: "messageDismissed" }
  | { type: "viewShown"; view: View }
  | { type: "helpToggled" }
  | { type: "picked"; picking: Picking }
  | { type: "planSetChosen"; id: string }
  | { type: "versionChosen"; n: number }
  | { type: "backPressed" }
  | { type: "accountOpened" }
  | { type: "accountClosed" }
  | { type: "helpFromAccount" }
  | { type: "walkOpened" }
  | { type: "walkClosed" }
  | { type: "quantityListFromWalk" }
  | { type: "tourAdvanced" }
  | { type: "tourEnded" }
  | { type: "tourRestarted" }
  | { type: "escapePressed"; typing: boolean };

export function initialWorkspaceState(tourSeen: boolean): WorkspaceState {
  return {
    planSets: [],
    listed: false,
    chosenId: null,
    chosenN: null,
    view: "overlay",
    selection: null,
    focus: null,
    run: null,
    pending: null,
    retrying: false,
    message: null,
    itemMode: false,
    accountOpen: false,
    walkOpen: false,
    tour: { seen: tourSeen, asked: false, mark: 0 },
  };
}

// The tour shows by itself when it has not been seen and a plan set is listed, when asked for
// again, and never over the walk.
export function tourShown(state: WorkspaceState): boolean {
  return !state.walkOpen && !state.tour.seen && (state.tour.asked || state.planSets.length > 0);
}

// What Escape closes: the account sheet, else the tour, else (not while typing, where it clears
// the field) the picked item's or conflict's details.
export type EscapeTarget = "account" | "tour" | "selection" | null;

export function escapeTarget(state: WorkspaceState, typing: boolean): EscapeTarget {
  if (state.accountOpen) return "account";
  if (tourShown(state)) return "tour";
  if (!typing && state.selection) return "selection";
  return null;
}

const firstMark = 0;

function withRun(state: WorkspaceState, displayName: string, startedAt: number): WorkspaceState {
  // The walk belongs to the result views, which the run view replaces.
  return {
    ...state,
    itemMode: true,
    walkOpen: false,
    run: { displayName, stage: { step: "read", message: "Opening the plan set" }, startedAt },
  };
}

function endTour(state: WorkspaceState): WorkspaceState {
  return { ...state, tour: { seen: true, asked: false, mark: firstMark } };
}

export function workspaceReducer(state: WorkspaceState, event: WorkspaceEvent): WorkspaceState {
  switch (event.type) {
    case "listRead":
      return { ...state, planSets: event.planSets, listed: true };
    case "listUnread":
      // The list stays as it was.
      return { ...state, listed: true };
    case "heldDeliveryFound":
      return { ...state, pending: state.pending ?? event.pending, message: state.message ?? event.message };
    case "runStarted":
      return {
        ...withRun(state, event.displayName, event.startedAt),
        message: null,
        selection: null,
        focus: null,
        view: "overlay",
      };
    case "runAttached":
      return withRun(state, event.displayName, event.startedAt);
    case "stageReported":
      return state.run ? { ...state, run: { ...state.run, stage: event.stage } } : state;
    case "runEnded":
      return { ...state, run: null };
    case "runOver":
      // A file dropped while it ran was turned away; that is over now.
      return state.message === alreadyRunning ? { ...state, message: null } : state;
    case "deliveryHeld":
      return { ...state, pending: event.pending, message: event.message };
    case "delivered":
      return {
        ...state,
        planSets: event.planSets ?? state.planSets,
        listed: true,
        pending: null,
        chosenId: event.planSetId,
        chosenN: event.n,
      };
    case "retryStarted":
      return { ...state, retrying: true };
    case "retryEnded":
      return { ...state, retrying: false };
    case "fileRefused":
      // The main area comes forward at phone width, so the refusal is seen.
      return { ...state, itemMode: true, message: event.message };
    case "messageShown":
      return { ...state, message: event.message };
    case "messageDismissed":
      return { ...state, message: null };
    case "viewShown":
      return { ...state, view: event.view };
    case "helpToggled":
      return { ...state, view: state.view === "help" ? "overlay" : "help" };
    case "picked":
      return { ...state, view: event.picking.view, selection: event.picking.selection, focus: event.picking.focus };
    case "planSetChosen":
      return { ...state, chosenId: event.id, chosenN: null, selection: null, focus: null, itemMode: true };
    case "versionChosen":
      return { ...state, chosenN: event.n };
    case "backPressed":
      return { ...state, itemMode: false, view: state.view === "help" ? "overlay" : state.view };
    case "accountOpened":
      return { ...state, accountOpen: true };
    case "accountClosed":
      return { ...state, accountOpen: false };
    case "helpFromAccount":
      return { ...state, accountOpen: false, view: "help", itemMode: true };
    case "walkOpened":
      // Hidden, not done: when the walk closes the tour starts again from its first mark.
      return { ...state, walkOpen: true, tour: { ...state.tour, mark: firstMark } };
    case "walkClosed":
      return { ...state, walkOpen: false };
    case "quantityListFromWalk":
      return { ...state, walkOpen: false, view: "schedule" };
    case "tourAdvanced":
      return { ...state, tour: { ...state.tour, mark: Math.min(state.tour.mark + 1, tourMarks.length - 1) } };
    case "tourEnded":
      return endTour(state);
    case "tourRestarted":
      return { ...state, accountOpen: false, view: "overlay", tour: { seen: false, asked: true, mark: firstMark } };
    case "escapePressed":
      switch (escapeTarget(state, event.typing)) {
        case "account":
          return { ...state, accountOpen: false };
        case "tour":
          return endTour(state);
        case "selection":
          return { ...state, selection: null };
        case null:
          return state;
      }
  }
}
