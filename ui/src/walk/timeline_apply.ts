// Sets a site scene to the walk at time T: terrain rise, which landmarks and item marks show, and
// how far each item label has faded in.
import type { Landmark, SiteModel } from "../records/site_model";
import { isShown, labelFade, landedIn, terrainRise, type SceneKey, type WalkTimeline } from "./timeline";
import type { TimelineScene } from "./timeline_scene";

// Re-raising the terrain is costly; smaller steps than this wait for the next one.
const riseStep = 0.04;

const landmarkKey: Record<Landmark["kind"], SceneKey> = {
  conflict: "flags",
  wetland: "wetland",
  setback: "wetland",
  street: "street",
};

// The rise to apply now, or the last one when the terrain should stay as it is.
function nextRise(rise: number, lastRise: number): number {
  const moved = Math.abs(rise - lastRise) > riseStep || (rise >= 1 && lastRise < 1);
  return moved ? rise : lastRise;
}

// Returns the rise now applied, for the next frame's call.
export function applyTimeline(
  scene: TimelineScene,
  model: Pick<SiteModel, "landmarks">,
  timeline: WalkTimeline,
  t: number,
  lastRise: number,
): number {
  const { beats } = timeline;
  const rise = nextRise(terrainRise(beats, t), lastRise);
  if (rise !== lastRise) scene.setRise(rise);

  if (scene.water) scene.water.visible = isShown(beats, "water", t);
  model.landmarks.forEach((landmark, i) => {
    const obj = scene.landmarkObjs[i];
    if (obj) obj.visible = isShown(beats, landmarkKey[landmark.kind], t);
  });
  const northArrow = scene.landmarkObjs[scene.landmarkObjs.length - 1];
  if (northArrow) northArrow.visible = isShown(beats, "north", t);

  const landed = landedIn(timeline.landing, t);
  for (const mark of scene.marks) {
    mark.obj.visible = landed.has(mark.item.n);
    mark.label.fade = labelFade(timeline.labelTimes.get(mark.item.n), t);
  }
  return rise;
}
