// The details of a picked item: what it is, how many, and where it is on the sheets.
import type { ItemRecord as Item, LocationRecord as Location } from "../records/takeoff_result";
import { categoryInfo } from "./categories";
import { CategorySquare } from "./CategorySquare";
import { usNumber } from "./format";
import { PlaceList } from "./PlaceList";
import { VerifyTag } from "./ScheduleView";

export interface ItemPanelProps {
  item: Item;
  onBack(): void;
  onShow(location: Location): void;
}

const listedLocations = 40;

// A term and its value, left out when the value is empty.
function OptionalTerm({ name, value }: { name: string; value: string | undefined }) {
  return value ? (
    <>
      <dt>{name}</dt>
      <dd>{value}</dd>
    </>
  ) : null;
}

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
        <OptionalTerm name="Dimensions" value={item.dimensions} />
        <OptionalTerm name="Spec" value={item.spec} />
        <dt>Status</dt>
        <dd>{item.status === "VERIFY" ? <VerifyTag /> : "Counted"}</dd>
        <OptionalTerm name="Why verify" value={item.reason} />
        <OptionalTerm name="Note" value={item.note} />
      </dl>
      <h3 className="panel__heading">On the sheets ({item.locs.length})</h3>
      <PlaceList locations={item.locs} limit={listedLocations} withText onShow={onShow} />
    </div>
  );
}
