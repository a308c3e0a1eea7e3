// Milliseconds since a start on the monotonic clock, refreshed every 500 ms.
import { useEffect, useState } from "react";

export function useElapsed(startedAt: number): number {
  const [now, setNow] = useState(() => performance.now());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(performance.now()), 500);
    return () => window.clearInterval(timer);
  }, [startedAt]);
  return Math.max(0, now - startedAt);
}
