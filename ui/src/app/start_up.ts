// The start-up sequence: get the client, verify a "/welcome" sign-in link the page was opened
// with, then read the session. Rejects when any step fails, which the screen shows as offline.
import type { Session } from "@supabase/supabase-js";
import { getClient } from "../backend/auth_client";
import { currentSession, verifyLink } from "../backend/backend";

export interface StartUpOutcome {
  session: Session | null;
  // The message of a "/welcome" link that did not verify, for the toast.
  toast: string | null;
}

export async function startUp(): Promise<StartUpOutcome> {
  await getClient();
  let toast: string | null = null;
  const { pathname, search } = window.location;
  if (pathname === "/welcome" && new URLSearchParams(search).has("t")) {
    const verification = await verifyLink(search);
    window.history.replaceState(null, "", "/");
    if (!verification.ok) toast = verification.message;
  }
  return { session: await currentSession(), toast };
}
