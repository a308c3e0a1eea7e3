// Every conflict between sheets: what disagrees, where each reading is, and why it costs money.
import type { ConflictRecord as Conflict, LocationRecord as Location } from "../records/takeoff_result";
import { whereOnSheet } from "./format";

export interface ConflictsViewProps {
  planSetName: string;
  sheetCount: number;
  conflicts: readonly Conflict[];
  pickedId: string | null;
  onPick(conflict: Conflict): void;
  onShow(location: Location): void;
}

export function conflictTitle(conflict: Pick<Conflict, "attribute" | "subject">): string {
  return conflict.subject ? `${conflict.attribute}, ${conflict.subject}` : conflict.attribute;
}

export function ConflictsView({ planSetName, sheetCount, conflicts, pickedId, onPick, onShow }: ConflictsViewProps) {
  return (
    <div className="conflicts">
      <h2 className="conflicts__title">Conflicts</h2>
      <p className="conflicts__line">
        {planSetName} · {sheetCount} sheets checked against each other · {conflicts.length} found
      </p>
      {conflicts.length === 0 ? <p className="conflicts__none">No conflicts found between sheets.</p> : null}
      {conflicts.map((conflict) => (
        <section
          key={conflict.id}
          className={`conflict${conflict.id === pickedId ? " conflict--picked" : ""}`}
          aria-label={`${conflict.id} ${conflictTitle(conflict)}`}
          onClick={() => onPick(conflict)}
        >
          <h3 className="conflict__heading">
            <span className="badge">{conflict.id}</span> {conflictTitle(conflict)}
          </h3>
          <p className="conflict__headline">{conflict.headline}.</p>
          <table className="conflict__table">
            <thead>
              <tr>
                <th scope="col">Value</th>
                <th scope="col">Sheet</th>
                <th scope="col">Where on the sheet</th>
                <th scope="col">
                  <span className="visually-hidden">Show</span>
                </th>
              </tr>
            </thead>
            <tbody>
              {conflict.values.flatMap((value, v) =>
                value.locs.map((location, l) => (
                  <tr key={`${v}-${l}`}>
                    <td className="conflict__value">{l === 0 ? value.display : ""}</td>
                    <td>{location.sheet}</td>
                    <td className="conflict__where">{whereOnSheet(location)}</td>
                    <td>
                      <button
                        type="button"
                        className="link"
                        onClick={(event) => {
                          event.stopPropagation();
                          onShow(location);
                        }}
                      >
                        Show on sheet
                      </button>
                    </td>
                  </tr>
                )),
              )}
            </tbody>
          </table>
          <p className="conflict__why">
            <strong>Why it costs money.</strong> {conflict.why}
          </p>
        </section>
      ))}
    </div>
  );
}
