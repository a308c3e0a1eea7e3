// The comparison of two versions from the service, fetched again when either version changes.
import { useEffect, useState } from "react";
import type { Comparison } from "../records/comparison";
import { compareVersions, EngineError, type AccessToken } from "../services/engine";

export type ComparisonState =
  | { state: "loading" }
  | { state: "failed"; message: string }
  | { state: "ready"; comparison: Comparison };

export function useComparison(token: AccessToken, planSetId: string, older: number, newer: number): ComparisonState {
  const [shown, setShown] = useState<ComparisonState>({ state: "loading" });
  useEffect(() => {
    const aborts = new AbortController();
    setShown({ state: "loading" });
    compareVersions(token, planSetId, older, newer, aborts.signal).then(
      (comparison) => {
        if (!aborts.signal.aborted) setShown({ state: "ready", comparison });
      },
      (e: unknown) => {
        if (aborts.signal.aborted) return;
        const message = e instanceof EngineError ? e.message : "The two versions could not be compared.";
        setShown({ state: "failed", message });
      },
    );
    return () => aborts.abort();
  }, [token, planSetId, older, newer]);
  return shown;
}
