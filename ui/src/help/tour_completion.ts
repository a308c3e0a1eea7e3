// Whether the tour has been completed, kept in the web view's preference store. A store that
// cannot be read counts as not seen; one that refuses a write or a removal is ignored (the
// workspace still ends or restarts the tour in memory).
import type { TextStore } from "../app/web_storage";

export const tourCompletionKey = "verdane.tessary.coachmarks.v1";
const done = "done";

export function tourSeen(store: TextStore): boolean {
  return store.getItem(tourCompletionKey) === done;
}

export function markTourDone(store: TextStore): void {
  store.setItem(tourCompletionKey, done);
}

export function restartTour(store: TextStore): void {
  store.removeItem(tourCompletionKey);
}
