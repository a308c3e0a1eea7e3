// The top bar: the product, "New plan set", "Help", "Sign out" and the account button.
import { ProductMark } from "../app/ProductMark";

export interface TopBarProps {
  accountName: string;
  running: boolean;
  helpShown: boolean;
  onNewPlanSet(): void;
  onHelp(): void;
  onSignOut(): void;
  onOpenAccount(): void;
}

export function TopBar({ accountName, running, helpShown, onNewPlanSet, onHelp, onSignOut, onOpenAccount }: TopBarProps) {
  return (
    <header className="app__bar">
      <span className="bar__brand">
        <ProductMark size={22} className="bar__mark" />
        <span className="bar__name">Tessary</span>
      </span>
      <span className="bar__spacer" />
      <button
        type="button"
        className="button button--primary bar__wide"
        data-tour="new"
        disabled={running}
        onClick={onNewPlanSet}
      >
        New plan set
      </button>
      <button type="button" className="button button--quiet bar__wide" aria-pressed={helpShown} onClick={onHelp}>
        Help
      </button>
      <button type="button" className="button button--quiet bar__wide" onClick={onSignOut}>
        Sign out
      </button>
      <button
        type="button"
        className="button bar__account"
        aria-label={`${accountName}. Open the account menu.`}
        onClick={onOpenAccount}
      >
        <span className="bar__account-name">{accountName}</span>
      </button>
    </header>
  );
}
