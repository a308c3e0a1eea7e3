// The details of a picked conflict: its readings and where each is found.
import type { ConflictRecord as Conflict, LocationRecord as Location } from "../records/takeoff_result";
import { conflictTitle } from "./ConflictsView";
import { PlaceList } from "./PlaceList";

export interface ConflictPanelProps {
  conflict: Conflict;
  onBack(): void;
  onShow(location: Location): void;
}

const listedLocations = 20;

export function ConflictPanel({ conflict, onBack, onShow }: ConflictPanelProps) {
  return (
    <div className="panel">
      <button type="button" className="link panel__back" onClick={onBack}>
        Back to the run
      </button>
      <p className="panel__muted">
        <span className="badge">{conflict.id}</span> {conflict.severity === "high" ? "High" : "Medium"} · {conflict.delta}
      </p>
      <h2 className="panel__title">{conflictTitle(conflict)}</h2>
      <p>{conflict.headline}.</p>
      {conflict.values.map((value, v) => (
        <div key={v} className="reading">
          <p className="reading__value">{value.display}</p>
          <PlaceList locations={value.locs} limit={listedLocations} withText={false} onShow={onShow} />
        </div>
      ))}
      <h3 className="panel__heading">Why it costs money</h3>
      <p>{conflict.why}</p>
    </div>
  );
}
