// The card of the item the person clicked on the site.
import type { PlacedItem } from "../records/site_model";
import { categoryInfo, cssColor } from "../views/categories";
import { quantityText } from "./walk_texts";

export function WalkItemCard({ item, onClose }: { item: PlacedItem; onClose(): void }) {
  const category = categoryInfo(item.category);
  const rows: [string, string][] = [
    ...(item.mark ? ([["Mark", item.mark]] as [string, string][]) : []),
    ["Quantity", quantityText(item)],
    ["Unit", item.unit],
    ["Sheet", item.sheet],
    ["Status", item.status],
  ];
  return (
    <section className="walk__insp" aria-label="Item">
      <button type="button" className="walk__x" aria-label="Close" onClick={onClose}>
        Close
      </button>
      <p className="walk__ikicker">
        <span className="sw" style={{ background: cssColor(category.color) }} aria-hidden="true" />
        {category.label} · #{item.n}
      </p>
      <h2 className="walk__ititle">{item.description}</h2>
      <dl className="kv">
        {rows.map(([key, value]) => (
          <div key={key} className="kv__row">
            <dt>{key}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}
