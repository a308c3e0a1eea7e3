// The four steps of the run view and where the current stage stands among them.
import type { RunStage, RunStep } from "../records/run_stage";

export const runSteps: readonly { step: Exclude<RunStep, "done">; label: string }[] = [
  { step: "read", label: "Read every sheet" },
  { step: "markup", label: "Mark up the sheets" },
  { step: "video", label: "Record the walkthrough" },
  { step: "deliver", label: "Deliver the five files" },
];

export type StepState = "done" | "now" | "later";

// A stage whose step is `done` matches no row: every row is then done.
export function stepStates(stage: RunStage): StepState[] {
  const current = runSteps.findIndex((s) => s.step === stage.step);
  const at = current < 0 ? runSteps.length : current;
  return runSteps.map((_, i) => (i < at ? "done" : i === at ? "now" : "later"));
}

// The bar's fill in whole per cent, or null when the stage has no fraction.
export function progressPercent(stage: RunStage): number | null {
  if (stage.fraction === undefined || !Number.isFinite(stage.fraction)) return null;
  return Math.round(Math.min(1, Math.max(0, stage.fraction)) * 100);
}

// What the run's live region says: the step the run is on, which changes four or five times a
// run (never its clock or its bar).
export function runAnnouncement(displayName: string, stage: RunStage): string {
  const step = runSteps.find((s) => s.step === stage.step);
  return `${displayName}: ${step ? step.label : stage.message}`;
}
