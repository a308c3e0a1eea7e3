// The overlay viewer's pixels from the service: a stored version's page sizes and the tiles of
// its pages, fetched with the person's token, decoded before they are shown and kept in a
// bounded memory of object URLs.
import type { AccessToken } from "../services/engine";
import type { PageSize, TileAddress } from "./tile_layout";

export interface OverlayPages {
  tileSize: number;
  pages: PageSize[];
}

const keptTiles = 400;
// Two tiles in flight keep the service drawing while their answers reach the page one or two at
// a time: six at once arrived in bursts whose handling held a frame back for 60–120 ms.
const parallelFetches = 2;

function isPageSize(value: unknown): value is PageSize {
  const size = value as PageSize;
  return (
    typeof size === "object" && size !== null && Number.isFinite(size.width) && Number.isFinite(size.height) &&
    size.width > 0 && size.height > 0
  );
}

// The overlay's page count and page sizes; null when the service has none to give.
export async function fetchOverlayPages(
  accessToken: AccessToken,
  planSetId: string,
  n: number,
  signal: AbortSignal,
): Promise<OverlayPages | null> {
  try {
    const answer = await fetch(`/engine/pages/${encodeURIComponent(planSetId)}/v${n}`, {
      headers: { Authorization: `Bearer ${await accessToken()}` },
      signal,
    });
    if (!answer.ok) return null;
    const body = (await answer.json()) as { tileSize?: unknown; pages?: unknown };
    if (typeof body.tileSize !== "number" || body.tileSize <= 0 || !Array.isArray(body.pages)) return null;
    if (body.pages.length === 0 || !body.pages.every(isPageSize)) return null;
    return { tileSize: body.tileSize, pages: body.pages };
  } catch {
    return null;
  }
}

export interface PageTile extends TileAddress {
  page: number;
}

function tileKey(tile: PageTile): string {
  return `${tile.page}/${tile.scaleText}/${tile.col}_${tile.row}`;
}

// Tiles of one stored version's overlay. `want` names the tiles the viewer needs now, most
// wanted first; tiles fetched and decoded are announced through `onChange`, a tile the service
// refuses through `onFailure`.
export class OverlayTiles {
  private readonly ready = new Map<string, string>();
  private readonly scalesOfPage = new Map<number, Set<string>>();
  private readonly inFlight = new Set<string>();
  private queue: PageTile[] = [];
  private closed = false;
  private readonly aborts = new AbortController();

  constructor(
    private readonly accessToken: AccessToken,
    private readonly planSetId: string,
    private readonly n: number,
    private readonly onChange: () => void,
    private readonly onFailure: () => void,
  ) {}

  // The object URL of a tile once it is decoded.
  url(tile: PageTile): string | undefined {
    const key = tileKey(tile);
    const url = this.ready.get(key);
    if (url !== undefined) {
      this.ready.delete(key);
      this.ready.set(key, url);
    }
    return url;
  }

  // Whether a tile is fetched and decoded (without marking it as just used).
  has(tile: PageTile): boolean {
    return this.ready.has(tileKey(tile));
  }

  // The scales of which some tile of `page` is ready.
  scalesReady(page: number): string[] {
    return [...(this.scalesOfPage.get(page) ?? [])];
  }

  want(tiles: readonly PageTile[]): void {
    this.queue = tiles.filter((tile) => {
      const key = tileKey(tile);
      return !this.ready.has(key) && !this.inFlight.has(key);
    });
    this.pump();
  }

  close(): void {
    this.closed = true;
    this.aborts.abort();
    for (const url of this.ready.values()) URL.revokeObjectURL(url);
    this.ready.clear();
  }

  private pump(): void {
    while (!this.closed && this.inFlight.size < parallelFetches) {
      const tile = this.queue.shift();
      if (!tile) return;
      const key = tileKey(tile);
      this.inFlight.add(key);
      void this.load(tile, key).finally(() => {
        this.inFlight.delete(key);
        this.pump();
      });
    }
  }

  private async load(tile: PageTile, key: string): Promise<void> {
    let url: string | undefined;
    try {
      const answer = await fetch(
        `/engine/tiles/${encodeURIComponent(this.planSetId)}/v${this.n}/${tile.page + 1}/${tile.scaleText}/${tile.col}_${tile.row}.png`,
        { headers: { Authorization: `Bearer ${await this.accessToken()}` }, signal: this.aborts.signal },
      );
      if (!answer.ok) {
        if (!this.closed) this.onFailure();
        return;
      }
      url = URL.createObjectURL(await answer.blob());
      const image = new Image();
      image.src = url;
      await image.decode();
    } catch {
      if (url !== undefined) URL.revokeObjectURL(url);
      if (!this.closed) this.onFailure();
      return;
    }
    if (this.closed) {
      URL.revokeObjectURL(url);
      return;
    }
    this.ready.set(key, url);
    let scales = this.scalesOfPage.get(tile.page);
    if (!scales) this.scalesOfPage.set(tile.page, (scales = new Set()));
    scales.add(tile.scaleText);
    this.forgetOldest();
    this.onChange();
  }

  private forgetOldest(): void {
    for (const [key, url] of this.ready) {
      if (this.ready.size <= keptTiles) return;
      this.ready.delete(key);
      URL.revokeObjectURL(url);
    }
  }
}
