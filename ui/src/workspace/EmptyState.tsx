// The main area with nothing else to show: the drop target and the example set.
export function EmptyState({ message, onChoose, onExample }: { message: string | null; onChoose(): void; onExample(): void }) {
  return (
    <section className="empty">
      <h1 className="visually-hidden">Start a plan set</h1>
      <button type="button" className="empty__target" onClick={onChoose}>
        <span className="empty__icon" aria-hidden="true">
          <svg width="36" height="36" viewBox="0 0 36 36" fill="none" stroke="currentColor" strokeWidth="1.6">
            <path d="M9 4h13l7 7v21H9z" strokeLinejoin="round" />
            <path d="M22 4v7h7" strokeLinejoin="round" />
            <path d="M18 26V15m-4.5 4.5L18 15l4.5 4.5" strokeLinecap="round" strokeLinejoin="round" />
          </svg>
        </span>
        <span className="empty__heading">Drop the plan set you’re bidding.</span>
        <span className="empty__line">Or choose the PDF. It is read on this computer.</span>
      </button>
      <p className="empty__example">
        No set to hand?{" "}
        <button type="button" className="link" onClick={onExample}>
          Open Lakeside Lot F
        </button>
        {" — 14 sheets, a real grading and stormwater set."}
      </p>
      {message !== null && (
        <p className="empty__message" role="alert">
          {message}
        </p>
      )}
    </section>
  );
}
