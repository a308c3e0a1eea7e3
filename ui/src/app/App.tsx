// Start-up: `loading` → `offline` | `signin` | `ready`, and the screen of each state.
import { useCallback, useEffect, useState } from "react";
import type { SignedIn } from "./signed_in";
import { signedInFrom } from "./signed_in_session";
import { startUp } from "./start_up";
import { OfflineScreen } from "../auth/OfflineScreen";
import { SignInScreen } from "../auth/SignInScreen";
import { currentSession, signOut } from "../backend/backend";
import { Workspace } from "../workspace/Workspace";

type StartUpState =
  | { name: "loading" }
  | { name: "offline" }
  | { name: "signin"; toast: string | null }
  | { name: "ready"; signedIn: SignedIn };

export function App() {
  const [state, setState] = useState<StartUpState>({ name: "loading" });
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let current = true;
    startUp().then(
      ({ session, toast }) => {
        if (!current) return;
        setState(session ? { name: "ready", signedIn: signedInFrom(session) } : { name: "signin", toast });
      },
      () => {
        if (current) setState({ name: "offline" });
      },
    );
    return () => {
      current = false;
    };
  }, [attempt]);

  const tryAgain = useCallback(() => {
    setState({ name: "loading" });
    setAttempt((n) => n + 1);
  }, []);

  const signedInNow = useCallback(() => {
    currentSession().then(
      (session) => {
        if (session) setState({ name: "ready", signedIn: signedInFrom(session) });
      },
      () => setState({ name: "offline" }),
    );
  }, []);

  switch (state.name) {
    case "loading":
      return <div className="startup" aria-busy="true" />;
    case "offline":
      return <OfflineScreen onTryAgain={tryAgain} />;
    case "signin":
      return <SignInScreen toast={state.toast} onSignedIn={signedInNow} />;
    case "ready":
      return <Workspace signedIn={state.signedIn} onSignOut={signOut} />;
  }
}
