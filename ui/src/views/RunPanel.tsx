// The run at a glance: its figures, what it is sure of, totals by category, the deliverables
// and the notes.
import type { TakeoffResult } from "../records/takeoff_result";
import type { VersionRecord } from "../records/stored_plan_set";
import { CategorySquare } from "./CategorySquare";
import { deliverableNames, type DeliverableName } from "../records/stored_plan_set";
import { formatElapsedLong } from "../workspace/elapsed";
import { sizeText } from "./format";
import { TruthPanel } from "./TruthPanel";

export interface RunPanelProps {
  result: TakeoffResult;
  version: VersionRecord;
  desktop: boolean;
  onConflicts(): void;
  onSave(fileName: DeliverableName): void;
  onReveal(folder: string): void;
}

export const disclaimer = "Draft count for estimator review; verify all quantities and dimensions against plans before bidding.";

export function RunPanel({ result, version, desktop, onConflicts, onSave, onReveal }: RunPanelProps) {
  const verify = result.items.filter((item) => item.status === "VERIFY").length;
  const conflicts = result.conflicts.length;
  return (
    <div className="panel">
      <h2 className="panel__title">This run</h2>
      <div className="figures">
        <div className="figure">
          <span className="figure__number">{result.items.length}</span>
          <span className="figure__label">items numbered</span>
        </div>
        <button type="button" className={`figure figure--button${conflicts > 0 ? " figure--flag" : ""}`} onClick={onConflicts}>
          <span className="figure__number">{conflicts}</span>
          <span className="figure__label">conflicts</span>
        </button>
        <div className="figure">
          <span className="figure__number">{verify}</span>
          <span className="figure__label">to verify</span>
        </div>
        <div className="figure">
          <span className="figure__number">{formatElapsedLong(version.elapsedMs)}</span>
          <span className="figure__label">elapsed</span>
        </div>
      </div>
      <TruthPanel truth={result.truth} />
      <h3 className="panel__heading">Quantities by category</h3>
      <ul className="totals">
        {result.totals.map((total) => (
          <li key={total.category} className="totals__row">
            <span className="totals__label">
              <CategorySquare category={total.category} /> {total.label}
            </span>
            <span className="totals__display">{total.display}</span>
          </li>
        ))}
      </ul>
      <section className="files" data-tour="files" aria-label={`Deliverables · v${version.n}`}>
        <h3 className="panel__heading">Deliverables · v{version.n}</h3>
        <ul className="files__list">
          {deliverableNames.map((name) => {
            const entry = version.files.find((file) => file.name === name);
            return (
              <li key={name} className="files__row">
                <span className="files__name">{name}</span>
                <span className="files__size">{entry ? sizeText(entry.bytes) : "—"}</span>
                <button type="button" className="link" aria-label={`${desktop ? "Save a copy of" : "Download"} ${name}`} onClick={() => onSave(name)}>
                  {desktop ? "Save a copy" : "Download"}
                </button>
              </li>
            );
          })}
        </ul>
        {desktop && version.folder ? (
          <button type="button" className="button button--primary files__reveal" onClick={() => onReveal(version.folder as string)}>
            Reveal deliverables
          </button>
        ) : null}
        {version.folder ? <p className="files__folder">Saved to {version.folder}</p> : null}
      </section>
      {result.notes.length > 0 ? (
        <>
          <h3 className="panel__heading">Notes</h3>
          {result.notes.map((note, i) => (
            <p key={i} className="panel__muted">
              {note}
            </p>
          ))}
        </>
      ) : null}
      <p className="panel__disclaimer">{disclaimer}</p>
    </div>
  );
}
