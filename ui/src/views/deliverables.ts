// The name a saved copy of a deliverable gets: "{plan-set name} v{n} — {file name}".
export function savedCopyName(planSetName: string, n: number, fileName: string): string {
  return `${planSetName} v${n} — ${fileName}`;
}
