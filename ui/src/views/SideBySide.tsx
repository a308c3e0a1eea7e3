// The same sheet of two versions side by side, each in its own overlay viewer at the spot that
// changed.
import { useMemo } from "react";
import type { VersionRecord } from "../records/stored_plan_set";
import type { AccessToken } from "../services/engine";
import type { SpotPair, VersionSpot } from "./CompareView";
import { OverlayViewer } from "./OverlayViewer";
import type { Focus } from "./picking";

export interface SideBySideProps {
  planSetId: string;
  pair: SpotPair;
  versionOf(n: number): VersionRecord | null;
  accessToken: AccessToken;
  onClose(): void;
}

function focusAt(spot: VersionSpot): Focus {
  return { page: spot.location.page, inX: spot.location.inX, inY: spot.location.inY, tone: "gold" };
}

function Side({ planSetId, spot, version, accessToken }: { planSetId: string; spot: VersionSpot; version: VersionRecord; accessToken: AccessToken }) {
  // One focus per spot: a new focus object would move the viewer back to it on every render.
  const focus = useMemo(() => focusAt(spot), [spot]);
  return (
    <section className="side-by-side__side" aria-label={`v${spot.n}, ${spot.location.sheet}`}>
      <h3 className="side-by-side__heading">
        v{spot.n} · {spot.location.sheet}
      </h3>
      <OverlayViewer
        planSetId={planSetId}
        n={spot.n}
        sheets={version.result.sheets}
        items={version.result.items}
        conflicts={version.result.conflicts}
        focus={focus}
        accessToken={accessToken}
        onPick={() => undefined}
      />
    </section>
  );
}

export function SideBySide({ planSetId, pair, versionOf, accessToken, onClose }: SideBySideProps) {
  const older = versionOf(pair.older.n);
  const newer = versionOf(pair.newer.n);
  return (
    <div className="side-by-side">
      <div className="side-by-side__bar">
        <button type="button" className="link" onClick={onClose}>
          <span aria-hidden="true">‹</span> Back to the changes
        </button>
      </div>
      <div className="side-by-side__sides">
        {older ? <Side planSetId={planSetId} spot={pair.older} version={older} accessToken={accessToken} /> : null}
        {newer ? <Side planSetId={planSetId} spot={pair.newer} version={newer} accessToken={accessToken} /> : null}
      </div>
    </div>
  );
}
