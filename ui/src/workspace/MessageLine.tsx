// The workspace's one line for the person above what the main area shows: a file it refused, a
// run that failed, a run already going. It stays until the next run or until dismissed.
export function MessageLine({ message, onDismiss }: { message: string; onDismiss(): void }) {
  return (
    <div className="doc__message" role="alert">
      <span className="doc__message-text">{message}</span>
      <button type="button" className="doc__dismiss" aria-label="Dismiss the message" onClick={onDismiss}>
        ×
      </button>
    </div>
  );
}
