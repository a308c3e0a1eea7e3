import type { TextStore } from "../app/web_storage";

export const REFERRAL_KEY = "tessary.ref";

// The referral code: the page query's `ref`, else the one kept in the session store, else none.
// A code found is kept again, so it survives moving between the sign-in modes and reloads.
export function referralCode(query: string, store: TextStore): string | null {
  const fromQuery = new URLSearchParams(query.startsWith("?") ? query.slice(1) : query).get("ref");
  const code = fromQuery || store.getItem(REFERRAL_KEY) || null;
  if (code) store.setItem(REFERRAL_KEY, code);
  return code;
}
