// The panel at the walk's end: every category's count, then the way on to the quantity list.
import type { CategoryCount } from "../records/site_model";

export interface WalkEndPanelProps {
  planSetName: string;
  counts: readonly CategoryCount[];
  onQuantityList(): void;
  onPlayAgain(): void;
}

export function WalkEndPanel({ planSetName, counts, onQuantityList, onPlayAgain }: WalkEndPanelProps) {
  return (
    <section className="walk__end" aria-label="The walk's end">
      <h2 className="walk__endname">{planSetName}</h2>
      <dl className="kv">
        {counts.map((count) => (
          <div key={count.category} className="kv__row">
            <dt>{count.label}</dt>
            <dd>{count.display}</dd>
          </div>
        ))}
      </dl>
      <div className="walk__endbtns">
        <button type="button" className="walk__button walk__button--primary" onClick={onQuantityList}>
          Open the quantity list
        </button>
        <button type="button" className="walk__button" onClick={onPlayAgain}>
          Play it again
        </button>
      </div>
    </section>
  );
}
