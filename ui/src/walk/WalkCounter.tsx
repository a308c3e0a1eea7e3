// The walk's running counter: how many items have landed, and per category what of it so far.
import { categoryInfo, cssColor } from "../views/categories";
import type { CounterRow } from "./running_display";

export interface WalkCounterProps {
  landed: number;
  placed: number;
  fps: number;
  rows: readonly CounterRow[];
}

export function WalkCounter({ landed, placed, fps, rows }: WalkCounterProps) {
  return (
    <section className="walk__counter" aria-label="Counter">
      <p className="walk__ctop">
        {landed} of {placed} items placed <span className="walk__fps">{fps} fps</span>
      </p>
      {rows.map((row) => (
        <p key={row.category} className={`walk__crow${row.done ? " walk__crow--done" : ""}`}>
          <span className="sw" style={{ background: cssColor(categoryInfo(row.category).color) }} aria-hidden="true" />
          <span className="walk__clabel">{row.label}</span>
          <span className="num">{row.display}</span>
        </p>
      ))}
    </section>
  );
}
