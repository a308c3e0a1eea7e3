// The walk's measurements in the browser, driven by tools/bench/walk.mjs: frames per second of
// the walk's own stage against a bare page of the same terrain, lights and fog; and the label
// pass over many labels.
import { PerspectiveCamera, Scene, WebGLRenderer } from "three";
import type { PlacedItem, SiteModel } from "../src/records/site_model";
import { loadCardFonts } from "../src/walk/card_fonts";
import { flightCamera } from "../src/walk/flight_camera";
import { reliefHeight, siteSize, verticalExaggeration } from "../src/walk/site_frame";
import { buildSiteScene, siteAtmosphere } from "../src/walk/site_scene";
import { buildTerrain, drapeTexture } from "../src/walk/terrain";
import { WalkStage } from "../src/walk/walk_stage";

const stage = document.getElementById("stage") as HTMLElement;

async function drapeOf(png: string): Promise<ImageBitmap> {
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  return createImageBitmap(new Blob([bytes], { type: "image/png" }), { imageOrientation: "flipY" });
}

function frameLoop(draw: () => void, seconds: number): Promise<number> {
  return new Promise((done) => {
    let frames = 0;
    let first = 0;
    const tick = (now: number) => {
      if (first === 0) first = now;
      draw();
      frames++;
      if (now - first < seconds * 1000) requestAnimationFrame(tick);
      else done(frames / ((now - first) / 1000));
    };
    requestAnimationFrame(tick);
  });
}

// The walk's stage playing from the start, frames per second over `seconds`.
async function walkFps(model: SiteModel, png: string, seconds: number): Promise<number> {
  const walk = new WalkStage(stage, model, {
    onProgress: () => undefined,
    onPlaying: () => undefined,
    onOrbiting: () => undefined,
    onSelect: () => undefined,
    onFps: () => undefined,
  });
  walk.layDrape(await drapeOf(png));
  walk.drawFirstFrame();
  walk.start();
  await walk.whenLabelsDrawn();
  const before = walk.frames;
  const started = performance.now();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const fps = (walk.frames - before) / ((performance.now() - started) / 1000);
  walk.dispose();
  return fps;
}

// The same terrain mesh, fully risen and draped, with the same lights and fog, and nothing else.
async function bareFps(model: SiteModel, png: string, seconds: number): Promise<number> {
  const renderer = new WebGLRenderer({ antialias: true, powerPreference: "high-performance" });
  renderer.setPixelRatio(Math.min(2, window.devicePixelRatio || 1));
  renderer.setSize(stage.clientWidth, stage.clientHeight);
  stage.appendChild(renderer.domElement);
  const vex = verticalExaggeration(model);
  const size = siteSize(model, vex);
  const scene = new Scene();
  siteAtmosphere(scene, size, reliefHeight(model, vex));
  const terrain = buildTerrain(model, vex, drapeTexture(await drapeOf(png)));
  terrain.setRise(1);
  scene.add(terrain.mesh);
  const camera = new PerspectiveCamera(52, stage.clientWidth / stage.clientHeight, 1, 12_000);
  const place = { pos: { x: 0, y: 0, z: 0 }, look: { x: 0, y: 0, z: 0 } };
  let progress = 0;
  const fps = await frameLoop(() => {
    progress = (progress + 1 / 900) % 1;
    flightCamera(progress, size, place);
    camera.position.set(place.pos.x, place.pos.y, place.pos.z);
    camera.lookAt(place.look.x, place.look.y, place.look.z);
    renderer.render(scene, camera);
  }, seconds);
  terrain.dispose();
  renderer.dispose();
  renderer.domElement.remove();
  return fps;
}

// The model with its placed items repeated over the site until there are `count`, each with its
// own label.
function withItems(model: SiteModel, count: number): SiteModel {
  const placed: PlacedItem[] = [];
  const w = model.bounds.x1 - model.bounds.x0;
  const d = model.bounds.y1 - model.bounds.y0;
  for (let i = 0; i < count; i++) {
    const item = model.placed[i % model.placed.length] as PlacedItem;
    placed.push({ ...item, n: i + 1, x: model.bounds.x0 + ((i * 0.618034) % 1) * w, y: model.bounds.y0 + ((i * 0.414214) % 1) * d });
  }
  return { ...model, placed, unplaced: [] };
}

// Milliseconds of each label pass over `passes` frames with every label wanted, the camera
// moving along the flight.
async function labelPass(model: SiteModel, labels: number, passes: number): Promise<number[]> {
  const many = withItems(model, labels);
  const site = buildSiteScene(many, null);
  const renderer = new WebGLRenderer();
  await loadCardFonts();
  await site.drawLabels(renderer);
  for (const mark of site.marks) {
    mark.obj.visible = true;
    mark.label.fade = 1;
  }
  for (const landmark of site.landmarkObjs) landmark.visible = true;
  const camera = new PerspectiveCamera(52, 1440 / 900, 1, 12_000);
  const place = { pos: { x: 0, y: 0, z: 0 }, look: { x: 0, y: 0, z: 0 } };
  const times: number[] = [];
  for (let i = 0; i < passes; i++) {
    flightCamera(i / passes, site.size, place, site.groundAt, 1, site.pondCentre);
    camera.position.set(place.pos.x, place.pos.y, place.pos.z);
    camera.lookAt(place.look.x, place.look.y, place.look.z);
    camera.updateMatrixWorld();
    const started = performance.now();
    site.sizeLabels(camera, 1440, 900, 42);
    times.push(performance.now() - started);
  }
  site.dispose();
  renderer.dispose();
  return times;
}

declare global {
  interface Window {
    walkBench: {
      walkFps: typeof walkFps;
      bareFps: typeof bareFps;
      labelPass: typeof labelPass;
    };
  }
}

window.walkBench = { walkFps, bareFps, labelPass };
