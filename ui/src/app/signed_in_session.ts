import type { Session } from "@supabase/supabase-js";
import { currentSession } from "../backend/backend";
import type { SignedIn } from "./signed_in";

const SIGN_IN_ENDED = "Your sign-in has ended. Reload the page to sign in again.";

// The SignedIn handed to the workspace: its token is read from the client's session each time,
// so a token near expiry has been refreshed by the client.
export function signedInFrom(session: Session): SignedIn {
  return {
    userId: session.user.id,
    email: session.user.email ?? "",
    async accessToken() {
      const current = await currentSession();
      if (!current?.access_token) throw new Error(SIGN_IN_ENDED);
      return current.access_token;
    },
  };
}
