// The main area while a run is in progress: its four steps, elapsed time and progress.
import type { RunStage } from "../records/run_stage";
import { formatElapsedLong } from "./elapsed";
import { progressPercent, runSteps, stepStates } from "./run_steps";
import { useElapsed } from "./use_elapsed";

export interface RunningPlanSet {
  displayName: string;
  stage: RunStage;
  startedAt: number;
}

export function RunView({ run }: { run: RunningPlanSet }) {
  const elapsed = useElapsed(run.startedAt);
  const states = stepStates(run.stage);
  const percent = progressPercent(run.stage);
  return (
    <section className="run">
      <h1 className="run__title">{run.displayName}</h1>
      <p className="run__clock">
        Working on this computer · <span className="num">{formatElapsedLong(elapsed)}</span>
      </p>
      <ol className="run__steps">
        {runSteps.map(({ step, label }, i) => {
          const state = states[i] ?? "later";
          return (
            <li key={step} className={`run__step run__step--${state}`} aria-current={state === "now" ? "step" : undefined}>
              <span className="run__dot" aria-hidden="true" />
              <div className="run__body">
                <span className="run__label">{label}</span>
                {state === "now" && (
                  <>
                    <span className="run__message">{run.stage.message}</span>
                    {percent !== null && (
                      <span
                        className="run__bar"
                        role="progressbar"
                        aria-valuemin={0}
                        aria-valuemax={100}
                        aria-valuenow={percent}
                        aria-label={label}
                      >
                        <span className="run__fill" style={{ width: `${percent}%` }} />
                      </span>
                    )}
                  </>
                )}
              </div>
            </li>
          );
        })}
      </ol>
    </section>
  );
}
