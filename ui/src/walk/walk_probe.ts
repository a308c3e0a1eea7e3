// The open walk as tests and benchmarks see it, on `window.tessaryWalk`: where things fall on the
// stage, how many frames were drawn, and what the renderer held once the last walk closed.
import type { WalkProbe, WalkStage } from "./walk_stage";

// Milliseconds from opening the walk until its drape was ready to lay on (or known to be
// missing) and until its first frame was drawn.
export interface OpeningTimes {
  drapeReady: number;
  firstFrame: number;
}

export interface WalkWindow {
  open: WalkProbe | null;
  opening: OpeningTimes | null;
  // The renderer's geometry and texture counts after the last closed walk released its scene.
  lastClosed: { geometries: number; textures: number } | null;
  // The open walk's video overlay of time t drawn alone on a clear surface of the cut's size,
  // read at these points as [r, g, b, a].
  cutOverlay:
    | ((cut: { width: number; height: number }, t: number, points: readonly { x: number; y: number }[]) => Promise<[number, number, number, number][]>)
    | null;
}

declare global {
  interface Window {
    tessaryWalk?: WalkWindow;
  }
}

export interface OpenWalk {
  closed(left: { geometries: number; textures: number }): void;
}

export function publishWalk(stage: WalkStage, opening: OpeningTimes, cutOverlay: WalkWindow["cutOverlay"]): OpenWalk {
  const shared: WalkWindow = window.tessaryWalk ?? { open: null, opening: null, lastClosed: null, cutOverlay: null };
  window.tessaryWalk = shared;
  shared.opening = opening;
  shared.cutOverlay = cutOverlay;
  const probe = stage.probe();
  shared.open = probe;
  return {
    closed(left) {
      if (shared.open === probe) shared.open = null;
      shared.lastClosed = left;
    },
  };
}
