// The five deliverables of a version: their order, MIME types, the name a saved copy gets, and
// reading one back from the service's store.
import type { AccessToken } from "./overlay_tiles";

export const deliverableNames = ["Overlay.pdf", "Schedule.xlsx", "Discrepancies.md", "Summary.pdf", "Walkthrough.mp4"] as const;

const mimeTypes: Record<string, string> = {
  pdf: "application/pdf",
  xlsx: "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
  md: "text/markdown",
  mp4: "video/mp4",
};

export function deliverableMimeType(fileName: string): string {
  return mimeTypes[fileName.slice(fileName.lastIndexOf(".") + 1)] ?? "application/octet-stream";
}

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
