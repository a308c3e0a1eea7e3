// The main area while a version is shown: the tabs row and the view it controls. The schedule's
// search and sort live here, so the Schedule tab's count follows the search; so does the version
// the shown one is compared with, so a link to the other version keeps the comparison.
import type { StoredPlanSet, VersionRecord } from "../records/stored_plan_set";
import { lazy, Suspense, useEffect, useId, useMemo, useState, type ReactNode } from "react";
import { CompareControl } from "./CompareControl";
import { ComparisonPanel } from "./ComparisonPanel";
import { ConflictsView } from "./ConflictsView";
import { formatElapsedLong } from "../workspace/elapsed";
import { OverlayViewer } from "./OverlayViewer";
import type { View } from "../workspace/shown";
import { pickConflict, pickItem, pickOnSheet, showLocation, type Picking } from "./picking";
import { resultOrder, scheduleRows, type ScheduleOrder } from "./schedule_rows";
import { ScheduleView } from "./ScheduleView";
import { TabsRow } from "./TabsRow";
import type { AccessToken } from "../services/engine";
import type { LocationRecord as Location } from "../records/takeoff_result";
import "../styles/views.css";

// The walk brings the 3D library: it loads once a version with a site is shown, not with the
// workspace, so that "Walk it" finds it ready.
const loadWalk = () => import("../walk/WalkDialog").then((module) => ({ default: module.WalkDialog }));
const WalkDialog = lazy(loadWalk);

export interface ResultViewsProps {
  planSet: Pick<StoredPlanSet, "id" | "name" | "versions">;
  version: VersionRecord;
  // Shows another version of the plan set (a link from the compare view to it).
  onShowVersion(n: number): void;
  picking: Picking;
  onPicking(update: (picking: Picking) => Picking): void;
  accessToken: AccessToken;
  tabsExtra?: ReactNode;
  // Whether the walk over the 3D site is open: the workspace keeps it (the tour hides under it).
  walkOpen: boolean;
  onWalk(): void;
  onCloseWalk(): void;
  // The walk's quantity list: closes the walk and shows the schedule.
  onQuantityList(): void;
}

export function ResultViews(props: ResultViewsProps) {
  const { planSet, version, onShowVersion, picking, onPicking, accessToken, tabsExtra, walkOpen } = props;
  const result = version.result;
  const [search, setSearch] = useState("");
  const [order, setOrder] = useState<ScheduleOrder>(resultOrder);
  const hasSite = version.site !== null;
  useEffect(() => {
    if (hasSite) void loadWalk();
  }, [hasSite]);
  const drape = useMemo(() => ({ accessToken, planSetId: planSet.id, n: version.n }), [accessToken, planSet.id, version.n]);
  const rows = useMemo(() => scheduleRows(result.items, search, order), [result.items, search, order]);
  const ids = useId();
  const elapsed = formatElapsedLong(version.elapsedMs ?? result.elapsedMs);
  const summary = `${planSet.name} · v${version.n} · ${result.sheets.length} sheets · ${elapsed}`;
  const setView = (view: View) => onPicking((p) => ({ ...p, view }));
  const hasOverlay = version.files.some((file) => file.name === "Overlay.pdf");
  const [comparingWith, setComparingWith] = useState<number | null>(null);
  const versionNumbers = planSet.versions.map((v) => v.n);
  const compareWith = comparingWith !== null && comparingWith !== version.n && versionNumbers.includes(comparingWith) ? comparingWith : null;
  // Another plan set, or a version that is gone, leaves nothing to compare: the overlay shows.
  const view = picking.view === "compare" && compareWith === null ? "overlay" : picking.view;
  const compare = (n: number) => {
    setComparingWith(n);
    setView("compare");
  };
  const showInVersion = (n: number, location: Location) => {
    if (n !== version.n) {
      setComparingWith(version.n);
      onShowVersion(n);
    }
    onPicking((p) => showLocation(p, location, "gold"));
  };
  const compareControl = (
    <CompareControl shownN={version.n} versions={versionNumbers} comparingWith={view === "compare" ? compareWith : null} onCompare={compare} />
  );
  return (
    <div className="results">
      <h1 className="visually-hidden">
        {planSet.name}, v{version.n}
      </h1>
      <TabsRow
        view={view}
        conflicts={result.conflicts.length}
        itemsShown={rows.length}
        items={result.items.length}
        summary={summary}
        panelId={`${ids}-panel`}
        tabIdPrefix={`${ids}-tab`}
        onView={setView}
        compare={compareControl}
        extra={tabsExtra}
        onWalk={version.site ? props.onWalk : undefined}
      />
      <div
        className="results__view"
        role="tabpanel"
        id={`${ids}-panel`}
        aria-labelledby={view === "compare" ? undefined : `${ids}-tab-${view}`}
        aria-label={view === "compare" ? "Compare versions" : undefined}
      >
        {view === "overlay" && hasOverlay ? (
          <OverlayViewer
            planSetId={planSet.id}
            n={version.n}
            sheets={result.sheets}
            items={result.items}
            conflicts={result.conflicts}
            focus={picking.focus}
            accessToken={accessToken}
            onPick={(hit) => onPicking((p) => pickOnSheet(p, hit))}
          />
        ) : null}
        {view === "compare" && compareWith !== null ? (
          <ComparisonPanel
            planSet={planSet}
            shownN={version.n}
            otherN={compareWith}
            accessToken={accessToken}
            onShow={(spot) => showInVersion(spot.n, spot.location)}
          />
        ) : null}
        {view === "conflicts" ? (
          <ConflictsView
            planSetName={planSet.name}
            sheetCount={result.sheets.length}
            conflicts={result.conflicts}
            pickedId={picking.selection?.kind === "conflict" ? picking.selection.id : null}
            onPick={(conflict) => onPicking((p) => pickConflict(p, conflict))}
            onShow={(location) => onPicking((p) => showLocation(p, location, "flag"))}
          />
        ) : null}
        {view === "schedule" ? (
          <ScheduleView
            rows={rows}
            total={result.items.length}
            pickedN={picking.selection?.kind === "item" ? picking.selection.n : null}
            search={search}
            order={order}
            onSearch={setSearch}
            onOrder={setOrder}
            onPick={(item) => onPicking((p) => pickItem(p, item))}
          />
        ) : null}
      </div>
      {walkOpen && version.site ? (
        <Suspense fallback={null}>
          <WalkDialog
            model={version.site}
            planSetName={planSet.name}
            drape={drape}
            onClose={props.onCloseWalk}
            onQuantityList={props.onQuantityList}
          />
        </Suspense>
      ) : null}
    </div>
  );
}
