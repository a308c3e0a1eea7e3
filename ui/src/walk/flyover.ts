// The walk as a video: every frame of the timeline drawn over the open walk's scene from the
// cut's own camera, the overlay laid over it, turned into I420 on the graphics card and sent to a
// recording of the service, which encodes it while the next frame is drawn.
import { CanvasTexture, FramebufferTexture, PerspectiveCamera, WebGLRenderer } from "three";
import type { SiteModel } from "../records/site_model";
import { cannotRecord, type Recording, type RecordingShape } from "../services/recordings";
import { loadOverlayFonts } from "./card_fonts";
import { flightCamera, type CameraPlace } from "./flight_camera";
import { I420Pass } from "./i420_pass";
import { counterRows } from "./running_display";
import type { SiteScene } from "./site_scene";
import { landedIn, prepareTimeline, walkSeconds, type WalkTimeline } from "./timeline";
import { applyTimeline } from "./timeline_apply";
import { drawWalkOverlay, isPortrait, walkOverlay, type WalkOverlay } from "./walk_overlay";

export interface FlyoverCut {
  name: "1080p" | "phone";
  width: number;
  height: number;
}

export const flyoverCuts: readonly FlyoverCut[] = [
  { name: "1080p", width: 1920, height: 1080 },
  { name: "phone", width: 1080, height: 1920 },
];

declare global {
  interface Window {
    // Test seam: the browser tests shorten the saved walk to this many seconds, because every
    // frame drawn in software takes about a second. The timeline is scaled as for any length.
    tessaryFlyoverSeconds?: number;
  }
}

const framesPerSecond = 30;
const progressEvery = 15;
const nearPlane = 1;
const farPlane = 12_000;
const look = {
  portrait: { fieldOfView: 70, flightScale: 0.62, labelPx: 68 },
  landscape: { fieldOfView: 52, flightScale: 1, labelPx: 42 },
};

export function flyoverSeconds(model: SiteModel): number {
  const seconds = window.tessaryFlyoverSeconds;
  return typeof seconds === "number" && seconds > 0 ? seconds : walkSeconds(model);
}

export function flyoverFrames(seconds: number): number {
  return Math.round(seconds * framesPerSecond);
}

// Draws the overlay of time t, over whatever the surface holds.
export function drawCutOverlay(context: CanvasRenderingContext2D, model: SiteModel, overlay: WalkOverlay, timeline: WalkTimeline, t: number): void {
  const { width, height } = context.canvas;
  const landed = landedIn(timeline.landing, t);
  const landedPlaced = model.placed.reduce((count, item) => count + (landed.has(item.n) ? 1 : 0), 0);
  drawWalkOverlay(context, overlay, width, height, t, counterRows(model, landed), landedPlaced, model.placed.length);
}

// The overlay of a cut at time t drawn alone on a clear surface, read at these points as
// [r, g, b, a]: what tests hold the video's frames against.
export async function cutOverlayPixels(
  model: SiteModel,
  title: string,
  cut: Pick<FlyoverCut, "width" | "height">,
  t: number,
  points: readonly { x: number; y: number }[],
): Promise<[number, number, number, number][]> {
  await loadOverlayFonts();
  const seconds = flyoverSeconds(model);
  const surface = document.createElement("canvas");
  surface.width = cut.width;
  surface.height = cut.height;
  const context = surface.getContext("2d");
  if (!context) return [];
  drawCutOverlay(context, model, walkOverlay(model, title, seconds), prepareTimeline(model, seconds), t);
  return points.map(({ x, y }) => {
    const [r = 0, g = 0, b = 0, a = 0] = context.getImageData(x, y, 1, 1).data;
    return [r, g, b, a];
  });
}

function cutRenderer(): WebGLRenderer {
  try {
    return new WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
  } catch {
    throw new Error(cannotRecord);
  }
}

// The MP4 of one cut. A web view without WebGL fails before a recording is opened; a stop
// through `signal` drops the recording.
export async function renderSiteFlyover(
  model: SiteModel,
  site: SiteScene,
  title: string,
  cut: FlyoverCut,
  progress: (text: string) => void,
  record: (shape: RecordingShape) => Promise<Recording>,
  signal?: AbortSignal,
): Promise<Blob> {
  const { width, height } = cut;
  const seconds = flyoverSeconds(model);
  const frames = flyoverFrames(seconds);
  const timeline = prepareTimeline(model, seconds);
  const overlay = walkOverlay(model, title, seconds);
  const kind = isPortrait(width, height) ? look.portrait : look.landscape;
  await loadOverlayFonts();

  const renderer = cutRenderer();
  const picture = new FramebufferTexture(width, height);
  const surface = document.createElement("canvas");
  surface.width = width;
  surface.height = height;
  const context = surface.getContext("2d");
  const overlayTexture = new CanvasTexture(surface);
  const pass = new I420Pass(renderer, width, height);
  try {
    if (!context) throw new Error("This web view cannot draw the walk's captions.");
    renderer.setPixelRatio(1);
    renderer.setSize(width, height, false);
    const camera = new PerspectiveCamera(kind.fieldOfView, width / height, nearPlane, farPlane);
    const place: CameraPlace = { pos: { x: 0, y: 0, z: 0 }, look: { x: 0, y: 0, z: 0 } };
    const recording = await record({ width, height, frames });
    try {
      let sending: Promise<void> = Promise.resolve();
      for (let i = 0; i < frames; i++) {
        signal?.throwIfAborted();
        const p = i / Math.max(1, frames - 1);
        const t = p * seconds;
        applyTimeline(site, model, timeline, t, site.rise());
        flightCamera(p, site.size, place, site.groundAt, kind.flightScale, site.pondCentre);
        camera.position.set(place.pos.x, place.pos.y, place.pos.z);
        camera.lookAt(place.look.x, place.look.y, place.look.z);
        camera.updateMatrixWorld();
        site.sizeLabels(camera, width, height, kind.labelPx);
        renderer.setRenderTarget(null);
        renderer.render(site.scene, camera);
        renderer.copyFramebufferToTexture(picture);

        context.clearRect(0, 0, width, height);
        drawCutOverlay(context, model, overlay, timeline, t);
        overlayTexture.needsUpdate = true;
        const bytes = await pass.convert(picture, overlayTexture);

        // Frame i goes once frame i − 1 has been taken; the next frame is drawn meanwhile.
        await sending;
        sending = recording.send(i, bytes);
        sending.catch(() => undefined);
        if (i % progressEvery === 0) progress(`Saving the ${cut.name} cut — ${Math.round((i / frames) * 100)}%`);
      }
      await sending;
      return await recording.video();
    } catch (e) {
      await recording.cancel();
      throw e;
    }
  } finally {
    pass.dispose();
    picture.dispose();
    overlayTexture.dispose();
    renderer.dispose();
    renderer.forceContextLoss();
  }
}
