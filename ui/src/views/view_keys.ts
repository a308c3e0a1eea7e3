// Keys 1, 2 and 3 choose the overlay, the conflicts and the schedule, except while typing.
import { useEffect } from "react";
import type { View } from "./picking";

const views: Record<string, View> = { "1": "overlay", "2": "conflicts", "3": "schedule" };

export function viewForKey(event: Pick<KeyboardEvent, "key" | "target">): View | null {
  const target = event.target as HTMLElement | null;
  const typing = target?.closest?.("input, textarea, select, [contenteditable='true']");
  return typing ? null : (views[event.key] ?? null);
}

export function useViewKeys(onView: (view: View) => void): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.metaKey || event.ctrlKey || event.altKey) return;
      const view = viewForKey(event);
      if (view) onView(view);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [onView]);
}
