// Saving the walk's two cuts, measured in a browser that no automation client is attached to
// (one slows large request bodies many times over), driven by tools/bench/flyover.mjs: the page
// reads the signed-in token and the walk's length from its address, runs three rounds over the
// stored example and posts the milliseconds back:
// - draw: both cuts drawn and converted, the frames kept and nothing sent;
// - encode: those same frames sent to recordings of the service, which encode them;
// - save: both cuts saved as the walk saves them (drawing, sending and encoding together).
import { WebGLRenderer } from "three";
import type { SiteModel } from "../src/records/site_model";
import type { StoredPlanSet } from "../src/records/stored_plan_set";
import { openRecording, type Recording, type RecordingShape } from "../src/services/recordings";
import { loadCardFonts } from "../src/walk/card_fonts";
import { requestDrape } from "../src/walk/drape";
import { flyoverCuts, renderSiteFlyover } from "../src/walk/flyover";
import { buildSiteScene } from "../src/walk/site_scene";
import { drapeTexture } from "../src/walk/terrain";

const settings = new URLSearchParams(window.location.hash.slice(1));
const token = settings.get("token") ?? "";
const accessToken = async () => token;
window.tessaryFlyoverSeconds = Number(settings.get("seconds") ?? "2");

// A recording that keeps the frames it is given and answers an empty video.
function keeper(kept: Uint8Array[]): (shape: RecordingShape) => Promise<Recording> {
  return async () => ({
    send: async (_first, frames) => {
      kept.push(frames);
    },
    video: async () => new Blob([]),
    cancel: async () => undefined,
  });
}

async function measure(): Promise<Record<string, number>> {
  const sets = (await (await fetch("/engine/sets", { headers: { Authorization: `Bearer ${token}` } })).json()) as StoredPlanSet[];
  const set = sets[0] as StoredPlanSet;
  const model = set.versions[0]?.site as SiteModel;
  const site = buildSiteScene(model, null);
  const drape = await (await requestDrape({ accessToken, planSetId: set.id, n: 1 }, model.plate, new AbortController().signal)).arrival;
  if (drape) site.setDrape(drapeTexture(drape));
  const labels = new WebGLRenderer();
  await loadCardFonts();
  await site.drawLabels(labels);
  labels.dispose();
  const ignore = () => undefined;

  const kept: Uint8Array[][] = flyoverCuts.map(() => []);
  let started = performance.now();
  for (const [k, cut] of flyoverCuts.entries()) await renderSiteFlyover(model, site, set.name, cut, ignore, keeper(kept[k] as Uint8Array[]));
  const draw = performance.now() - started;

  started = performance.now();
  for (const [k, cut] of flyoverCuts.entries()) {
    const frames = kept[k] as Uint8Array[];
    const recording = await openRecording(accessToken, { width: cut.width, height: cut.height, frames: frames.length });
    for (const [i, frame] of frames.entries()) await recording.send(i, frame);
    await recording.video();
  }
  const encode = performance.now() - started;
  const frames = kept.reduce((count, cut) => count + cut.length, 0);
  kept.length = 0;

  started = performance.now();
  let bytes = 0;
  for (const cut of flyoverCuts) bytes += (await renderSiteFlyover(model, site, set.name, cut, ignore, (shape) => openRecording(accessToken, shape))).size;
  const save = performance.now() - started;
  return { draw, encode, save, bytes, frames };
}

void measure().then(
  (result) => fetch("/bench-result", { method: "POST", body: JSON.stringify(result) }),
  (e: unknown) => fetch("/bench-result", { method: "POST", body: JSON.stringify({ error: e instanceof Error ? e.message : String(e) }) }),
);
