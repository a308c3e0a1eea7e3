import { SignInColumn } from "./SignInColumn";

// Shown when start-up could not reach the services.
export function OfflineScreen({ onTryAgain }: { onTryAgain(): void }) {
  return (
    <SignInColumn>
      <section className="signin__card" aria-labelledby="offline-heading">
        <h1 id="offline-heading" className="signin__heading">
          Can’t reach Verdane.
        </h1>
        <p className="signin__lead">
          Tessary signs you in over the internet the first time. Check the connection, then try again.
        </p>
        <button type="button" className="button button--primary button--wide" onClick={onTryAgain}>
          Try again
        </button>
      </section>
    </SignInColumn>
  );
}
