// What this takeoff is sure of, and where it falls short.
import type { TruthRecord as Truth } from "../records/takeoff_result";

export function TruthPanel({ truth }: { truth: Truth }) {
  const rows: [string, number][] = [
    ["Items found", truth.found],
    ["Sorted into a category", truth.categorized],
    ["In Other", truth.other],
    ["No quantity on the plans", truth.unknown],
    ["Marked VERIFY", truth.verify],
    ["Coordinate off its sheet", truth.offSheet],
    ["Sheets with nothing counted", truth.sheetsWithNoItems.length],
  ];
  return (
    <section className={`truth${truth.ok ? "" : " truth--eye"}`} aria-label="What this takeoff is sure of">
      <div className="truth__head">
        <h3 className="truth__title">What this takeoff is sure of</h3>
        <span className="truth__verdict">{truth.ok ? "Everything placed" : "Needs your eye"}</span>
      </div>
      <dl className="truth__rows">
        {rows.map(([term, count]) => (
          <div key={term} className="truth__row">
            <dt>{term}</dt>
            <dd>{count}</dd>
          </div>
        ))}
      </dl>
      {truth.sheetsWithNoItems.length > 0 ? (
        <p className="truth__note">Nothing counted on {truth.sheetsWithNoItems.join(", ")}.</p>
      ) : null}
      {truth.misses.map((miss, i) => (
        <p key={i} className="truth__miss">
          {miss}
        </p>
      ))}
    </section>
  );
}
