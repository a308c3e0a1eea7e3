// The compare view's frame: fetches the comparison of the shown version with the other one and
// shows it, or the two versions' same sheet side by side when an entry asks for that.
import { useState } from "react";
import type { StoredPlanSet } from "../records/stored_plan_set";
import type { AccessToken } from "../services/engine";
import { sheetCentre, versionPair } from "./compare_texts";
import { CompareView, type SpotPair, type VersionSpot } from "./CompareView";
import { SideBySide } from "./SideBySide";
import { useComparison } from "./use_comparison";

export interface ComparisonPanelProps {
  planSet: Pick<StoredPlanSet, "id" | "versions">;
  shownN: number;
  otherN: number;
  accessToken: AccessToken;
  onShow(spot: VersionSpot): void;
}

export function ComparisonPanel({ planSet, shownN, otherN, accessToken, onShow }: ComparisonPanelProps) {
  const { older, newer } = versionPair(shownN, otherN);
  const shown = useComparison(accessToken, planSet.id, older, newer);
  const [pair, setPair] = useState<SpotPair | null>(null);
  const versionOf = (n: number) => planSet.versions.find((v) => v.n === n) ?? null;
  const sheetSpot = (n: number, page: number) => {
    const sheet = versionOf(n)?.result.sheets.find((s) => s.page === page);
    return sheet ? sheetCentre(sheet) : null;
  };
  if (shown.state === "loading") return <p className="compare__wait">Comparing v{older} with v{newer}…</p>;
  if (shown.state === "failed") return <p className="compare__failed" role="alert">{shown.message}</p>;
  if (pair)
    return <SideBySide planSetId={planSet.id} pair={pair} versionOf={versionOf} accessToken={accessToken} onClose={() => setPair(null)} />;
  return (
    <CompareView
      comparison={shown.comparison}
      older={older}
      newer={newer}
      sheetSpot={sheetSpot}
      onShow={onShow}
      onSideBySide={setPair}
    />
  );
}
