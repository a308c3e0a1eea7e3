// The name a saved copy of a deliverable gets, and reading one back from the service's store.
import type { AccessToken } from "./overlay_tiles";

// "{plan-set name} v{n} — {file name}".
export function savedCopyName(planSetName: string, n: number, fileName: string): string {
  return `${planSetName} v${n} — ${fileName}`;
}

// The stored bytes of one deliverable of a version; null when the store has none.
export async function readDeliverable(
  accessToken: AccessToken,
  planSetId: string,
  n: number,
  fileName: string,
): Promise<Uint8Array | null> {
  try {
    const answer = await fetch(`/engine/files/${encodeURIComponent(planSetId)}/v${n}/${encodeURIComponent(fileName)}`, {
      headers: { Authorization: `Bearer ${await accessToken()}` },
    });
    if (!answer.ok) return null;
    return new Uint8Array(await answer.arrayBuffer());
  } catch {
    return null;
  }
}
