// The list of the account's plan sets, newest first, with the running one on top.
import type { StoredPlanSet } from "../records/stored_plan_set";
import { planSetCount, planSetLine } from "./plan_set_line";

export interface PlanSetRailProps {
  planSets: readonly StoredPlanSet[];
  shownId: string | null;
  shownN: number | null;
  runName: string | null;
  phone: boolean;
  onNewPlanSet(): void;
  onChoosePlanSet(id: string): void;
  onChooseVersion(n: number): void;
}

export function PlanSetRail(props: PlanSetRailProps) {
  const { planSets, shownId, shownN, runName, phone } = props;
  return (
    <nav className="app__rail" aria-label="Plan sets" data-tour="rail">
      {phone ? (
        <div className="rail__head">
          <div>
            {/* At phone width the list is a screen of its own, with its own main heading. */}
            <h1 className="rail__title">Plan sets</h1>
            <p className="rail__count">{planSetCount(planSets.length)}</p>
          </div>
          <button type="button" className="button button--primary" disabled={runName !== null} onClick={props.onNewPlanSet}>
            + New plan set
          </button>
        </div>
      ) : (
        <h2 className="rail__title">Plan sets</h2>
      )}
      <ul className="rail__list">
        {runName !== null && (
          <li className="rail__entry rail__entry--on rail__entry--running">
            <span className="rail__name">{runName}</span>
            <span className="rail__line">Working…</span>
          </li>
        )}
        {planSets.length === 0 && runName === null && <li className="rail__nothing">Nothing here yet.</li>}
        {planSets.map((set) => {
          const line = planSetLine(set);
          const shown = set.id === shownId;
          return (
            <li key={set.id} className={`rail__entry${shown && runName === null ? " rail__entry--on" : ""}`}>
              <button
                type="button"
                className="rail__pick"
                aria-current={shown ? "true" : undefined}
                onClick={() => props.onChoosePlanSet(set.id)}
              >
                <span className="rail__name">{set.name}</span>
                <span className="rail__line">
                  {line.date !== "" && `${line.date} · `}
                  {line.sheets} ·{" "}
                  <span className={line.flagged ? "rail__conflicts rail__conflicts--flag" : "rail__conflicts"}>
                    {line.conflicts}
                  </span>
                </span>
              </button>
              {shown && set.versions.length > 1 && (
                <div className="rail__versions">
                  {set.versions.map((v) => (
                    <button
                      key={v.n}
                      type="button"
                      className={`chip${v.n === shownN ? " chip--on" : ""}`}
                      aria-pressed={v.n === shownN}
                      onClick={() => props.onChooseVersion(v.n)}
                    >
                      v{v.n}
                    </button>
                  ))}
                </div>
              )}
            </li>
          );
        })}
      </ul>
    </nav>
  );
}
