// The main area when the files are made but the delivery was not recorded.
export function PendingScreen({ message, retrying, onRetry }: { message: string | null; retrying: boolean; onRetry(): void }) {
  return (
    <section className="pending">
      <h1 className="pending__title">Almost there</h1>
      {message !== null && (
        <p className="pending__message" role="alert">
          {message}
        </p>
      )}
      <button type="button" className="button button--primary" disabled={retrying} onClick={onRetry}>
        Try again
      </button>
    </section>
  );
}
