// Elapsed time in the long format: "12.3 s" below a minute, "2 min 5 s" from a minute on.
export function formatElapsedLong(ms: number): string {
  if (ms < 60000) return `${(Math.max(0, ms) / 1000).toFixed(1)} s`;
  const seconds = Math.round(ms / 1000);
  return `${Math.floor(seconds / 60)} min ${seconds % 60} s`;
}
