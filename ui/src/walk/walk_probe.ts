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
}

declare global {
  interface Window {
    tessaryWalk?: WalkWindow;
  }
}

export interface OpenWalk {
  closed(left: { geometries: number; textures: number }): void;
}

export function publishWalk(stage: WalkStage, opening: OpeningTimes): OpenWalk {
  const shared: WalkWindow = window.tessaryWalk ?? { open: null, opening: null, lastClosed: null };
  window.tessaryWalk = shared;
  shared.opening = opening;
  const probe = stage.probe();
  shared.open = probe;
  return {
    closed(left) {
      if (shared.open === probe) shared.open = null;
      shared.lastClosed = left;
    },
  };
}
