// The account sheet: who is signed in, and signing out.
import { useEffect, useRef } from "react";

export interface AccountSheetProps {
  name: string;
  orgName: string;
  email: string;
  onClose(): void;
  onSignOut(): void;
}

export function AccountSheet({ name, orgName, email, onClose, onSignOut }: AccountSheetProps) {
  const sheet = useRef<HTMLDivElement>(null);
  useEffect(() => {
    sheet.current?.focus();
  }, []);
  return (
    <div className="sheet">
      <div className="sheet__scrim" onClick={onClose} />
      <div className="sheet__panel" role="dialog" aria-modal="true" aria-label="Account" tabIndex={-1} ref={sheet}>
        <span className="sheet__grip" aria-hidden="true" />
        <p className="sheet__name">{name}</p>
        {orgName !== "" && <p className="sheet__org">{orgName}</p>}
        {email !== "" && <p className="sheet__who">Signed in as {email}</p>}
        <ul className="sheet__entries">
          <li>
            <button
              type="button"
              className="sheet__entry"
              onClick={() => {
                onClose();
                onSignOut();
              }}
            >
              Sign out
            </button>
          </li>
        </ul>
        <button type="button" className="button sheet__close" onClick={onClose}>
          Close
        </button>
      </div>
    </div>
  );
}
