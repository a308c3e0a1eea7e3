// The row above the result views: the three tabs with their counts and the run's one-line summary.
import type { ReactNode } from "react";
import type { View } from "../workspace/shown";

export interface TabsRowProps {
  view: View;
  conflicts: number;
  items: number;
  summary: string;
  onView(view: View): void;
  // Buttons other parts of the workspace place after the tabs.
  extra?: ReactNode;
}

export function TabsRow({ view, conflicts, items, summary, onView, extra }: TabsRowProps) {
  const tab = (name: View, label: string, count?: ReactNode) => (
    <button
      type="button"
      role="tab"
      className={`tabs__tab${view === name ? " tabs__tab--selected" : ""}`}
      aria-selected={view === name}
      onClick={() => onView(name)}
    >
      {label}
      {count ? <> {count}</> : null}
    </button>
  );
  return (
    <div className="tabs" data-tour="tabs">
      <div className="tabs__list" role="tablist" aria-label="Result views">
        {tab("overlay", "Overlay")}
        {tab(
          "conflicts",
          "Conflicts",
          <span className={`tabs__count${conflicts > 0 ? " tabs__count--flag" : ""}`}>{conflicts}</span>,
        )}
        {tab("schedule", "Schedule", <span className="tabs__count">{items}</span>)}
      </div>
      <span className="tabs__spacer">{extra}</span>
      <span className="tabs__summary" title={summary}>
        {summary}
      </span>
    </div>
  );
}
