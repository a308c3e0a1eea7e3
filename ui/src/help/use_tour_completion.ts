// Keeps the tour's completion entry in step with the workspace's record: ending the tour marks
// it done, asking for it again removes the entry.
import { useEffect, useRef } from "react";
import { preferenceStore } from "../app/web_storage";
import type { TourState } from "../workspace/workspace_state";
import { markTourDone, restartTour } from "./tour_completion";

export function useTourCompletion({ seen, asked }: TourState): void {
  const before = useRef({ seen, asked });
  useEffect(() => {
    if (asked && !before.current.asked) restartTour(preferenceStore);
    if (seen && !before.current.seen) markTourDone(preferenceStore);
    before.current = { seen, asked };
  }, [seen, asked]);
}
