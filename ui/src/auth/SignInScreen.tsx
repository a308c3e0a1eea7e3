// The sign-in screen: ask for a link (`form`), then paste it (`link`).
import { useEffect, useRef, useState, type FormEvent } from "react";
import { isDesktop } from "../app/host";
import { sessionStore } from "../app/web_storage";
import { requestLink, verifyLink, type SeatBand } from "../backend/backend";
import { CANT_REACH } from "../backend/messages";
import { referralCode } from "../backend/referral_code";
import { SignInColumn } from "./SignInColumn";

const REQUEST_REFUSED = "That didn't go through. Check the address and try once more.";
const LINK_FAILED = "That link didn't work.";

type Mode = "form" | "link";

export interface SignInScreenProps {
  // A message start-up kept for the toast.
  toast: string | null;
  onSignedIn(): void;
}

export function SignInScreen({ toast, onSignedIn }: SignInScreenProps) {
  const [mode, setMode] = useState<Mode>("form");
  const [name, setName] = useState("");
  const [business, setBusiness] = useState("");
  const [email, setEmail] = useState("");
  const [seatBand, setSeatBand] = useState<SeatBand>("1-2");
  const [pasted, setPasted] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [shownToast, setShownToast] = useState(toast);
  const [referral] = useState(() => referralCode(window.location.search, sessionStore));
  const linkField = useRef<HTMLInputElement>(null);
  const emailField = useRef<HTMLInputElement>(null);
  const switched = useRef(false);

  // After a switch of mode the focus goes to the field to fill next: the link once it is sent,
  // the address when a new link is wanted.
  useEffect(() => {
    if (!switched.current) return;
    (mode === "link" ? linkField : emailField).current?.focus();
  }, [mode]);

  const switchTo = (next: Mode) => {
    setError(null);
    switched.current = true;
    setMode(next);
  };

  const send = async (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    setError(null);
    setShownToast(null);
    setBusy(true);
    try {
      const ok = await requestLink({ name, org_name: business, email, seat_band: seatBand, ref: referral });
      if (ok) switchTo("link");
      else setError(REQUEST_REFUSED);
    } catch {
      setError(CANT_REACH);
    } finally {
      setBusy(false);
    }
  };

  const open = async (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    setError(null);
    setShownToast(null);
    setBusy(true);
    try {
      const verification = await verifyLink(pasted);
      if (verification.ok) {
        onSignedIn();
        return;
      }
      setError(verification.message || LINK_FAILED);
    } catch {
      setError(CANT_REACH);
    }
    setBusy(false);
  };

  return (
    <SignInColumn>
      {shownToast && (
        <div className="toast" role="alert">
          <span className="toast__text">{shownToast}</span>
          <button type="button" className="toast__close" aria-label="Dismiss" onClick={() => setShownToast(null)}>
            ×
          </button>
        </div>
      )}
      {mode === "form" ? (
        <form className="signin__card" onSubmit={send} aria-labelledby="signin-heading">
          <h1 id="signin-heading" className="signin__heading">
            Drop in the plan set you’re bidding.
          </h1>
          <p className="signin__lead">
            Your own drawings come back marked up, with a schedule you can price and the conflicts between sheets.
          </p>
          <label className="field">
            <span className="field__label">Your name</span>
            <input className="field__input" type="text" name="name" autoComplete="name" required
              value={name} onChange={(e) => setName(e.target.value)} />
          </label>
          <label className="field">
            <span className="field__label">Business</span>
            <input className="field__input" type="text" name="organization" autoComplete="organization"
              value={business} onChange={(e) => setBusiness(e.target.value)} />
          </label>
          <label className="field">
            <span className="field__label">Email</span>
            <input ref={emailField} className="field__input" type="email" name="email" autoComplete="email" required
              value={email} onChange={(e) => setEmail(e.target.value)} />
          </label>
          <fieldset className="field choice">
            <legend className="field__label">How many people will use this?</legend>
            <div className="choice__options">
              <SeatChoice label="1–2" value="1-2" chosen={seatBand} onChoose={setSeatBand} />
              <SeatChoice label="3+" value="3+" chosen={seatBand} onChoose={setSeatBand} />
            </div>
          </fieldset>
          <button type="submit" className="button button--primary button--wide" disabled={busy}>
            {busy ? "Sending…" : "Send my link"}
          </button>
          <button type="button" className="button button--link signin__switch" onClick={() => switchTo("link")}>
            I already have a link
          </button>
        </form>
      ) : (
        <form className="signin__card" onSubmit={open} aria-labelledby="signin-heading">
          <h1 id="signin-heading" className="signin__heading">
            Check your email.
          </h1>
          <p className="signin__lead">
            {email.trim() !== "" && `We sent a link to ${email.trim()}. `}
            {isDesktop()
              ? "Copy the link from the email and paste it here — no password."
              : "Open the link on this computer, or paste it here — no password."}
          </p>
          <label className="field">
            <span className="field__label">Link from the email</span>
            <input ref={linkField} className="field__input" type="text" name="link" required autoComplete="off"
              spellCheck={false} autoCapitalize="off" autoCorrect="off"
              value={pasted} onChange={(e) => setPasted(e.target.value)} />
          </label>
          <button type="submit" className="button button--primary button--wide" disabled={busy}>
            {busy ? "Opening…" : "Open my workspace"}
          </button>
          <button type="button" className="button button--link signin__switch" onClick={() => switchTo("form")}>
            Send a new link
          </button>
        </form>
      )}
      {error && (
        <p className="signin__error" role="alert">
          {error}
        </p>
      )}
    </SignInColumn>
  );
}

interface SeatChoiceProps {
  label: string;
  value: SeatBand;
  chosen: SeatBand;
  onChoose(value: SeatBand): void;
}

function SeatChoice({ label, value, chosen, onChoose }: SeatChoiceProps) {
  return (
    <button type="button" className="choice__option" aria-pressed={chosen === value} onClick={() => onChoose(value)}>
      {label}
    </button>
  );
}
