// The details of a picked item: what it is, how many, and where it is on the sheets.
import type { ItemRecord as Item, LocationRecord as Location } from "../records/takeoff_result";
import { categoryInfo } from "./categories";
import { CategorySquare } from "./CategorySquare";
import { locationLabel, usNumber } from "./format";
import { VerifyTag } from "./ScheduleView";

export interface ItemPanelProps {
  item: Item;
  onBack(): void;
  onShow(location: Location): void;
}

const listedLocations = 40;

export function ItemPanel({ item, onBack, onShow }: ItemPanelProps) {
  return (
    <div className="panel">
      <button type="button" className="link panel__back" onClick={onBack}>
        Back to the run
      </button>
      <p className="panel__muted">
        <CategorySquare category={item.category} /> {categoryInfo(item.category).label} · #{item.n}
      </p>
      <h2 className="panel__title">
        {item.mark ? `${item.mark} — ` : ""}
        {item.description}
      </h2>
      <dl className="terms">
        <dt>Quantity</dt>
        <dd>{item.quantityKnown ? `${usNumber(item.quantity)} ${item.unit}` : "not stated on the plans"}</dd>
        <dt>Unit</dt>
        <dd>{item.unit}</dd>
        {item.dimensions ? (
          <>
            <dt>Dimensions</dt>
            <dd>{item.dimensions}</dd>
          </>
        ) : null}
        {item.spec ? (
          <>
            <dt>Spec</dt>
            <dd>{item.spec}</dd>
          </>
        ) : null}
        <dt>Status</dt>
        <dd>{item.status === "VERIFY" ? <VerifyTag /> : "Counted"}</dd>
        {item.reason ? (
          <>
            <dt>Why verify</dt>
            <dd>{item.reason}</dd>
          </>
        ) : null}
        {item.note ? (
          <>
            <dt>Note</dt>
            <dd>{item.note}</dd>
          </>
        ) : null}
      </dl>
      <h3 className="panel__heading">On the sheets ({item.locs.length})</h3>
      <ul className="places">
        {item.locs.slice(0, listedLocations).map((location, i) => (
          <li key={i} className="places__entry">
            <button type="button" className="link" onClick={() => onShow(location)}>
              {locationLabel(location)}
            </button>
            <span className="places__text">{location.text}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}
