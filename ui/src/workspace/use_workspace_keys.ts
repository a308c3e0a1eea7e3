// The workspace's keys on the whole window, except while the focus is in a field.
import { useEffect, useRef } from "react";
import type { View } from "./shown";
import { typingIn } from "./typing_target";

const viewKeys: Record<string, View> = { "1": "overlay", "2": "conflicts", "3": "schedule", "?": "help" };

// Escape is told whether it was pressed while typing (where it clears the field).
export function useWorkspaceKeys(actions: { openPicker(): void; showView(view: View): void; escape(typing: boolean): void }): void {
  const latest = useRef(actions);
  latest.current = actions;
  useEffect(() => {
    const press = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        latest.current.escape(typingIn(event.target));
        return;
      }
      if (typingIn(event.target) || event.altKey) return;
      if (event.key === "n" && !event.metaKey && !event.ctrlKey) {
        event.preventDefault();
        latest.current.openPicker();
        return;
      }
      const view = viewKeys[event.key];
      if (view && !event.metaKey && !event.ctrlKey) latest.current.showView(view);
    };
    window.addEventListener("keydown", press);
    return () => window.removeEventListener("keydown", press);
  }, []);
}
