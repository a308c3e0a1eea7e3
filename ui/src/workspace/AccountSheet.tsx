// The account sheet: who is signed in, help, the tour again and signing out.
import { useEffect, useRef } from "react";

export interface AccountSheetProps {
  name: string;
  orgName: string;
  email: string;
  onClose(): void;
  onHelp(): void;
  onShowTour(): void;
  onSignOut(): void;
}

interface SheetEntry {
  label: string;
  act(): void;
}

export function AccountSheet({ name, orgName, email, onClose, onHelp, onShowTour, onSignOut }: AccountSheetProps) {
  const sheet = useRef<HTMLDivElement>(null);
  useEffect(() => {
    sheet.current?.focus();
  }, []);
  const entries: SheetEntry[] = [
    { label: "Help", act: onHelp },
    { label: "Show me around again", act: onShowTour },
    { label: "Sign out", act: onSignOut },
  ];
  return (
    <div className="sheet">
      <div className="sheet__scrim" onClick={onClose} />
      <div className="sheet__panel" role="dialog" aria-modal="true" aria-label="Account" tabIndex={-1} ref={sheet}>
        <span className="sheet__grip" aria-hidden="true" />
        <p className="sheet__name">{name}</p>
        {orgName !== "" && <p className="sheet__org">{orgName}</p>}
        {email !== "" && <p className="sheet__who">Signed in as {email}</p>}
        <ul className="sheet__entries">
          {entries.map((entry) => (
            <li key={entry.label}>
              <button
                type="button"
                className="sheet__entry"
                onClick={() => {
                  // Each entry closes the sheet before it acts.
                  onClose();
                  entry.act();
                }}
              >
                {entry.label}
              </button>
            </li>
          ))}
        </ul>
        <button type="button" className="button sheet__close" onClick={onClose}>
          Close
        </button>
      </div>
    </div>
  );
}
