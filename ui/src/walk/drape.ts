// The drape: the plate sheet's page of the stored overlay, drawn whole on white by the service at
// the scale that makes its larger side at most 4096 pixels, decoded ready for the graphics card.
// Any failure means no drape; the terrain then stays plain.
import type { Plate } from "../records/site_model";
import type { AccessToken } from "../services/engine";
import { fetchOverlayPages } from "../views/overlay_tiles";

const largestSide = 4096;
const largestScale = 3.2;

export function drapeScale(page: { width: number; height: number }): number {
  return Math.min(largestScale, largestSide / Math.max(page.width, page.height));
}

export interface DrapeSource {
  accessToken: AccessToken;
  planSetId: string;
  n: number;
}

// Asks the service for the drape and resolves as soon as the image itself is asked for (or known
// to be missing), so that the caller may keep the page busy while it is drawn, sent and decoded
// without holding the request back. `arrival` resolves with the drape's pixels, top row first as
// they are shown on the plane's −Z edge, or null.
export async function requestDrape(source: DrapeSource, plate: Plate | null, signal: AbortSignal): Promise<{ arrival: Promise<ImageBitmap | null> }> {
  const none = { arrival: Promise.resolve(null) };
  if (!plate) return none;
  try {
    const overlay = await fetchOverlayPages(source.accessToken, source.planSetId, source.n, signal);
    const page = overlay?.pages[plate.overlayPage];
    if (!page) return none;
    const scale = drapeScale(page).toFixed(6);
    const answer = fetch(`/engine/page-images/${encodeURIComponent(source.planSetId)}/v${source.n}/${plate.overlayPage + 1}/${scale}.png`, {
      headers: { Authorization: `Bearer ${await source.accessToken()}` },
      signal,
    });
    return { arrival: answer.then(decodeDrape).catch(() => null) };
  } catch {
    return none;
  }
}

async function decodeDrape(answer: Response): Promise<ImageBitmap | null> {
  if (!answer.ok) return null;
  // Turned upside down here, because the graphics card takes bitmaps' rows bottom first.
  return createImageBitmap(await answer.blob(), { imageOrientation: "flipY" });
}
