// The main area while a version is shown: the tabs row, the workspace's message, and the view.
import type { StoredPlanSet, VersionRecord } from "../records/stored_plan_set";
import type { ReactNode } from "react";
import { ConflictsView } from "./ConflictsView";
import { formatElapsedLong } from "../workspace/elapsed";
import { OverlayViewer } from "./OverlayViewer";
import type { View } from "../workspace/shown";
import { pickConflict, pickItem, showLocation, type Picking } from "./picking";
import { ScheduleView } from "./ScheduleView";
import { TabsRow } from "./TabsRow";
import type { AccessToken } from "../services/engine";
import "../styles/views.css";

export interface ResultViewsProps {
  planSet: Pick<StoredPlanSet, "id" | "name">;
  version: VersionRecord;
  picking: Picking;
  onPicking(update: (picking: Picking) => Picking): void;
  message: string | null;
  accessToken: AccessToken;
  tabsExtra?: ReactNode;
}

export function ResultViews({ planSet, version, picking, onPicking, message, accessToken, tabsExtra }: ResultViewsProps) {
  const result = version.result;
  const elapsed = formatElapsedLong(version.elapsedMs ?? result.elapsedMs);
  const summary = `${planSet.name} · v${version.n} · ${result.sheets.length} sheets · ${elapsed}`;
  const setView = (view: View) => onPicking((p) => ({ ...p, view }));
  const hasOverlay = version.files.some((file) => file.name === "Overlay.pdf");
  return (
    <div className="results">
      <TabsRow
        view={picking.view}
        conflicts={result.conflicts.length}
        items={result.items.length}
        summary={summary}
        onView={setView}
        extra={tabsExtra}
      />
      {message ? (
        <p className="results__notice" role="status">
          {message}
        </p>
      ) : null}
      {picking.view === "overlay" && hasOverlay ? (
        <OverlayViewer planSetId={planSet.id} n={version.n} sheets={result.sheets} focus={picking.focus} accessToken={accessToken} />
      ) : null}
      {picking.view === "conflicts" ? (
        <ConflictsView
          planSetName={planSet.name}
          sheetCount={result.sheets.length}
          conflicts={result.conflicts}
          pickedId={picking.selection?.kind === "conflict" ? picking.selection.id : null}
          onPick={(conflict) => onPicking((p) => pickConflict(p, conflict))}
          onShow={(location) => onPicking((p) => showLocation(p, location, "flag"))}
        />
      ) : null}
      {picking.view === "schedule" ? (
        <ScheduleView
          items={result.items}
          pickedN={picking.selection?.kind === "item" ? picking.selection.n : null}
          onPick={(item) => onPicking((p) => pickItem(p, item))}
        />
      ) : null}
    </div>
  );
}
