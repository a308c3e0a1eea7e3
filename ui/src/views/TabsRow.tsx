// The row above the result views: the three tabs with their counts and the run's one-line
// summary. The tabs are one stop for Tab; the arrow keys, Home and End move between them and
// show the view they reach.
import type { KeyboardEvent, ReactNode } from "react";
import type { View } from "../workspace/shown";

export interface TabsRowProps {
  view: View;
  conflicts: number;
  // The schedule's rows as searched, and its items in all.
  itemsShown: number;
  items: number;
  summary: string;
  // The id of the panel the tabs control, and the id prefix of the tabs themselves.
  panelId: string;
  tabIdPrefix: string;
  onView(view: View): void;
  // The version picker placed right after the tabs (kept on narrow screens too).
  compare?: ReactNode;
  // Buttons other parts of the workspace place after the tabs.
  extra?: ReactNode;
  // Opens the walk over the 3D site; absent when the version has no site model.
  onWalk?: (() => void) | undefined;
}

const tabViews: readonly View[] = ["overlay", "conflicts", "schedule"];

// The tab a key moves to from `view`; null for keys the tabs leave alone.
function tabAfterKey(key: string, view: View): View | null {
  const at = Math.max(0, tabViews.indexOf(view));
  const count = tabViews.length;
  switch (key) {
    case "ArrowRight":
      return tabViews[(at + 1) % count] ?? null;
    case "ArrowLeft":
      return tabViews[(at + count - 1) % count] ?? null;
    case "Home":
      return tabViews[0] ?? null;
    case "End":
      return tabViews[count - 1] ?? null;
    default:
      return null;
  }
}

export function TabsRow(props: TabsRowProps) {
  const { view, conflicts, itemsShown, items, summary, panelId, tabIdPrefix, onView, compare, extra, onWalk } = props;
  const keyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const next = tabAfterKey(event.key, view);
    if (!next) return;
    event.preventDefault();
    onView(next);
    document.getElementById(`${tabIdPrefix}-${next}`)?.focus();
  };
  // With no tab's view shown (help), the first tab keeps the Tab stop.
  const stop = tabViews.includes(view) ? view : "overlay";
  const tab = (name: View, label: string, count?: ReactNode) => (
    <button
      type="button"
      role="tab"
      id={`${tabIdPrefix}-${name}`}
      className={`tabs__tab${view === name ? " tabs__tab--selected" : ""}`}
      aria-selected={view === name}
      aria-controls={view === name ? panelId : undefined}
      tabIndex={name === stop ? 0 : -1}
      onClick={() => onView(name)}
    >
      {label}
      {count ? <> {count}</> : null}
    </button>
  );
  return (
    <div className="tabs" data-tour="tabs">
      <div className="tabs__list" role="tablist" aria-label="Result views" onKeyDown={keyDown}>
        {tab("overlay", "Overlay")}
        {tab(
          "conflicts",
          "Conflicts",
          <span className={`tabs__count${conflicts > 0 ? " tabs__count--flag" : ""}`}>{conflicts}</span>,
        )}
        {tab("schedule", "Schedule", <span className="tabs__count">{itemsShown === items ? items : `${itemsShown} of ${items}`}</span>)}
      </div>
      {compare}
      <span className="tabs__spacer">{extra}</span>
      {onWalk ? (
        <button type="button" className="button button--primary tabs__walk" onClick={onWalk}>
          Walk it
        </button>
      ) : null}
      <span className="tabs__summary" title={summary}>
        {summary}
      </span>
    </div>
  );
}
