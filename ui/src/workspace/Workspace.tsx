import type { SignedIn } from "../app/signed_in";

export interface WorkspaceProps {
  signedIn: SignedIn;
  onSignOut(): Promise<void>;
}

export function Workspace({ signedIn }: WorkspaceProps) {
  return (
    <div className="app">
      <header className="app__bar">Tessary · {signedIn.email}</header>
    </div>
  );
}
