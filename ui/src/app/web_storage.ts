// The web view's small stores: the preference store (kept across restarts) and the per-window
// session store (kept across reloads). A store the browser refuses counts as empty.
export interface TextStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

export function guardedStore(open: () => Storage): TextStore {
  return {
    getItem(key) {
      try {
        return open().getItem(key);
      } catch {
        return null;
      }
    },
    setItem(key, value) {
      try {
        open().setItem(key, value);
      } catch {
        // A refused store keeps nothing; the caller treats it as empty.
      }
    },
    removeItem(key) {
      try {
        open().removeItem(key);
      } catch {
        // As above: nothing was kept, so nothing is left behind.
      }
    },
  };
}

export const preferenceStore: TextStore = guardedStore(() => window.localStorage);
export const sessionStore: TextStore = guardedStore(() => window.sessionStorage);
