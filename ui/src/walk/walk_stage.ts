// The walk's 3D stage: renderer, camera and the frame loop that plays the walk over the site
// scene, with the person's hands on it (drag, wheel, click). The dialog around it is React; this
// is plain code driven by the display's frames.
import { PerspectiveCamera, Raycaster, Vector2, WebGLRenderer } from "three";
import type { PlacedItem, SiteModel } from "../records/site_model";
import { loadCardFonts } from "./card_fonts";
import { flightCamera, type CameraPlace } from "./flight_camera";
import { buildSiteScene, type SiteScene } from "./site_scene";
import { markerUnit, toScene } from "./site_frame";
import { drapeTexture } from "./terrain";
import { prepareTimeline, type WalkTimeline } from "./timeline";
import { applyTimeline } from "./timeline_apply";
import { dragOrbit, dragThreshold, orbitCamera, orbitCentreHeight, orbitFromCamera, startOrbit, wheelOrbit, type Orbit } from "./walk_camera";

export interface StageEvents {
  onProgress(progress: number): void;
  onPlaying(playing: boolean): void;
  onOrbiting(orbiting: boolean): void;
  onSelect(item: PlacedItem | null): void;
  onFps(fps: number): void;
}

// What tests and benchmarks read of an open walk.
export interface WalkProbe {
  frames(): number;
  // Where the shown marker of item n, or the pond's middle, falls on the stage, in CSS pixels
  // from its top-left corner; null when it is behind the camera.
  itemOnStage(n: number): { x: number; y: number } | null;
  pondOnStage(): { x: number; y: number } | null;
  cameraDistance(): number;
  orbit(): Orbit;
  // The highest terrain point now drawn (0 while the ground lies flat) and the items shown.
  terrainTop(): number;
  draped(): boolean;
  labelsDrawn(): boolean;
  shownItems(): number[];
  // Draws a frame and reads the colours at these stage points (CSS pixels), as [r, g, b].
  colours(points: readonly { x: number; y: number }[]): [number, number, number][];
}

const fieldOfView = 52;
const nearPlane = 1;
const farPlane = 12_000;
const labelPx = 42;
const progressRefresh = 0.08;
const fpsWindow = 0.5;
const longestStep = 0.1;
// The stage's size when it has none yet.
const fallbackSize = { width: 1200, height: 900 };

export class WalkStage {
  readonly site: SiteScene;
  readonly timeline: WalkTimeline;
  private readonly renderer: WebGLRenderer;
  private readonly camera: PerspectiveCamera;
  private readonly place: CameraPlace = { pos: { x: 0, y: 0, z: 0 }, look: { x: 0, y: 0, z: 0 } };
  private orbitState: Orbit;
  private readonly centreHeight: number;
  private progress = 0;
  private playing = true;
  private orbiting = false;
  private frame = 0;
  private lastTime = 0;
  private shownAt = 0;
  private fpsFrames = 0;
  private fpsSince = 0;
  // The pointer pressed on the stage: where it went down, where it was last, and whether it has
  // moved far enough to be a drag.
  private pointer: { id: number; startX: number; startY: number; x: number; y: number; dragging: boolean } | null = null;
  private readonly resize: () => void;
  private readonly detach: () => void;
  frames = 0;

  private drape: ImageBitmap | null = null;
  // The labels' drawing, once the walk has started; a web view that cannot draw them shows none.
  private labels: Promise<void> | null = null;

  // Throws when the web view offers no WebGL.
  constructor(
    private readonly host: HTMLElement,
    private readonly model: SiteModel,
    private readonly events: StageEvents,
  ) {
    this.renderer = new WebGLRenderer({ antialias: true, powerPreference: "high-performance" });
    this.renderer.setPixelRatio(Math.min(2, window.devicePixelRatio || 1));
    this.site = buildSiteScene(model, null, Math.min(4096, this.renderer.capabilities.maxTextureSize));
    this.timeline = prepareTimeline(model);
    this.camera = new PerspectiveCamera(fieldOfView, 1, nearPlane, farPlane);
    this.orbitState = startOrbit(this.site.size);
    this.centreHeight = orbitCentreHeight(this.site.size);
    const canvas = this.renderer.domElement;
    canvas.className = "walk__canvas";
    host.appendChild(canvas);
    this.resize = () => this.fit();
    window.addEventListener("resize", this.resize);
    this.fit();
    this.detach = this.listen(canvas);
  }

  // Has the graphics card prepare the shading of everything in the scene, hidden objects
  // included, while the drape is on its way; whatever it cannot prepare is prepared on the first
  // frame.
  async prepare(): Promise<void> {
    const water = this.site.water;
    if (water) water.visible = true;
    try {
      await this.renderer.compileAsync(this.site.scene, this.camera);
    } catch {
      // The first frame prepares the rest.
    } finally {
      if (water) water.visible = false;
    }
  }

  // Lays the drape on the ground; the stage keeps the bitmap until it closes.
  layDrape(drape: ImageBitmap | null): void {
    this.drape = drape;
    this.site.setDrape(drape ? drapeTexture(drape) : null);
  }

  // Draws the walk at progress 0 once, before the loop starts.
  drawFirstFrame(): void {
    this.draw();
  }

  // Plays the walk, and draws the labels between its first frames: nothing is labelled at the
  // start, and a label wanted before its card is drawn shows once it is.
  start(): void {
    this.labels ??= loadCardFonts()
      .then(() => this.site.drawLabels(this.renderer))
      .catch(() => undefined);
    this.lastTime = performance.now();
    this.fpsSince = this.lastTime;
    const loop = (now: number) => {
      this.tick(now);
      this.frame = requestAnimationFrame(loop);
    };
    this.frame = requestAnimationFrame(loop);
  }

  setPlaying(playing: boolean): void {
    this.playing = playing && this.progress < 1;
    this.events.onPlaying(this.playing);
  }

  // Back from the person's camera to the scripted flight, playing.
  backToFlight(): void {
    this.setOrbiting(false);
    this.setPlaying(true);
  }

  scrubTo(progress: number): void {
    this.setPlaying(false);
    this.setOrbiting(false);
    this.setProgress(progress);
  }

  whenLabelsDrawn(): Promise<void> {
    return this.labels ?? Promise.resolve();
  }

  playAgain(): void {
    this.setOrbiting(false);
    this.setProgress(0);
    this.setPlaying(true);
  }

  probe(): WalkProbe {
    return {
      frames: () => this.frames,
      itemOnStage: (n) => {
        const mark = this.site.marks.find((m) => m.item.n === n);
        if (!mark?.obj.visible) return null;
        // Just above the ground point, inside every kind of marker.
        const at = toScene(this.site.size, mark.item.x, mark.item.y);
        return this.onStage(at.x, this.site.heightAt(mark.item.x, mark.item.y) + 0.04 * markerUnit(this.model), at.z);
      },
      pondOnStage: () => {
        const pond = this.site.pondCentre;
        if (!pond || !this.site.water) return null;
        return this.onStage(pond.x, this.waterHeight(), pond.z);
      },
      cameraDistance: () => Math.hypot(this.camera.position.x, this.camera.position.y - this.centreHeight, this.camera.position.z),
      orbit: () => ({ ...this.orbitState }),
      terrainTop: () => {
        const heights = this.site.ground.geometry.getAttribute("position");
        let top = 0;
        for (let i = 0; i < heights.count; i++) top = Math.max(top, heights.getY(i));
        return top;
      },
      draped: () => this.site.hasDrape(),
      labelsDrawn: () => this.site.labelsDrawn(),
      shownItems: () => this.site.marks.filter((mark) => mark.obj.visible).map((mark) => mark.item.n),
      colours: (points) => this.colours(points),
    };
  }

  // Stops the loop and releases everything in the scene, then the renderer (with what it made
  // for itself) and its surface. Returns the renderer's counts of geometries and textures left.
  dispose(): { geometries: number; textures: number } {
    cancelAnimationFrame(this.frame);
    window.removeEventListener("resize", this.resize);
    this.detach();
    this.site.dispose();
    this.renderer.dispose();
    const left = { geometries: this.renderer.info.memory.geometries, textures: this.renderer.info.memory.textures };
    this.renderer.forceContextLoss();
    this.renderer.domElement.remove();
    this.drape?.close();
    return left;
  }

  private colours(points: readonly { x: number; y: number }[]): [number, number, number][] {
    this.draw();
    const gl = this.renderer.getContext();
    const ratio = this.renderer.getPixelRatio();
    const height = gl.drawingBufferHeight;
    const pixel = new Uint8Array(4);
    return points.map(({ x, y }) => {
      gl.readPixels(Math.floor(x * ratio), height - 1 - Math.floor(y * ratio), 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      return [pixel[0] ?? 0, pixel[1] ?? 0, pixel[2] ?? 0];
    });
  }

  private waterHeight(): number {
    const water = this.site.water;
    if (!water) return 0;
    water.geometry.computeBoundingBox();
    return water.geometry.boundingBox?.max.y ?? 0;
  }

  private onStage(x: number, y: number, z: number): { x: number; y: number } | null {
    const point = this.camera.position.clone().set(x, y, z).project(this.camera);
    if (point.z < -1 || point.z > 1) return null;
    const box = this.renderer.domElement.getBoundingClientRect();
    return { x: ((point.x + 1) / 2) * box.width, y: ((1 - point.y) / 2) * box.height };
  }

  private stageSize(): { width: number; height: number } {
    const width = this.host.clientWidth;
    const height = this.host.clientHeight;
    return width > 0 && height > 0 ? { width, height } : fallbackSize;
  }

  private fit(): void {
    const { width, height } = this.stageSize();
    this.renderer.setSize(width, height);
    this.camera.aspect = width / height;
    this.camera.updateProjectionMatrix();
  }

  private setProgress(progress: number): void {
    this.progress = Math.min(1, Math.max(0, progress));
    this.shownAt = performance.now();
    this.events.onProgress(this.progress);
  }

  private setOrbiting(orbiting: boolean): void {
    if (orbiting === this.orbiting) return;
    this.orbiting = orbiting;
    this.events.onOrbiting(orbiting);
  }

  // The first drag or wheel turn while the flight plays takes over from it.
  private takeCamera(): void {
    if (this.orbiting) return;
    const position = this.camera.position;
    this.orbitState = orbitFromCamera(this.orbitState, { x: position.x, y: position.y, z: position.z }, this.centreHeight);
    this.setOrbiting(true);
    this.setPlaying(false);
  }

  private tick(now: number): void {
    // A frame's time stamp may fall before the moment the loop started.
    const dt = Math.max(0, Math.min(longestStep, (now - this.lastTime) / 1000));
    this.lastTime = now;
    this.fpsFrames++;
    if ((now - this.fpsSince) / 1000 >= fpsWindow) {
      this.events.onFps(Math.round(this.fpsFrames / ((now - this.fpsSince) / 1000)));
      this.fpsFrames = 0;
      this.fpsSince = now;
    }
    if (this.playing && !this.orbiting && this.progress < 1) {
      this.progress = Math.min(1, this.progress + dt / this.timeline.seconds);
      if (this.progress >= 1) {
        this.events.onProgress(1);
        this.setPlaying(false);
      } else if ((now - this.shownAt) / 1000 >= progressRefresh) {
        this.shownAt = now;
        this.events.onProgress(this.progress);
      }
    }
    this.draw();
  }

  private draw(): void {
    const t = this.progress * this.timeline.seconds;
    // The rise the ground has now: saving the walk's video draws the same scene between frames.
    applyTimeline(this.site, this.model, this.timeline, t, this.site.rise());
    if (this.orbiting) {
      const pos = orbitCamera(this.orbitState, this.centreHeight, this.site.groundAt, this.place.pos);
      this.camera.position.set(pos.x, pos.y, pos.z);
      this.camera.lookAt(0, this.centreHeight, 0);
    } else {
      flightCamera(this.progress, this.site.size, this.place, this.site.groundAt, 1, this.site.pondCentre);
      this.camera.position.set(this.place.pos.x, this.place.pos.y, this.place.pos.z);
      this.camera.lookAt(this.place.look.x, this.place.look.y, this.place.look.z);
    }
    this.camera.updateMatrixWorld();
    const { width, height } = this.stageSize();
    this.site.sizeLabels(this.camera, width, height, labelPx);
    this.renderer.render(this.site.scene, this.camera);
    this.frames++;
  }

  private listen(canvas: HTMLCanvasElement): () => void {
    const down = (event: PointerEvent) => {
      this.pointer = { id: event.pointerId, startX: event.clientX, startY: event.clientY, x: event.clientX, y: event.clientY, dragging: false };
      canvas.setPointerCapture(event.pointerId);
    };
    const move = (event: PointerEvent) => {
      const pointer = this.pointer;
      if (!pointer || pointer.id !== event.pointerId) return;
      if (!pointer.dragging && Math.abs(event.clientX - pointer.startX) + Math.abs(event.clientY - pointer.startY) < dragThreshold) return;
      pointer.dragging = true;
      this.takeCamera();
      this.orbitState = dragOrbit(this.orbitState, event.clientX - pointer.x, event.clientY - pointer.y);
      pointer.x = event.clientX;
      pointer.y = event.clientY;
    };
    const up = (event: PointerEvent) => {
      const pointer = this.pointer;
      if (!pointer || pointer.id !== event.pointerId) return;
      this.pointer = null;
      if (canvas.hasPointerCapture(event.pointerId)) canvas.releasePointerCapture(event.pointerId);
      if (!pointer.dragging) this.pick(event);
    };
    const wheel = (event: WheelEvent) => {
      event.preventDefault();
      this.takeCamera();
      this.orbitState = wheelOrbit(this.orbitState, event.deltaY);
    };
    canvas.addEventListener("pointerdown", down);
    canvas.addEventListener("pointermove", move);
    canvas.addEventListener("pointerup", up);
    canvas.addEventListener("pointercancel", up);
    canvas.addEventListener("wheel", wheel, { passive: false });
    return () => {
      canvas.removeEventListener("pointerdown", down);
      canvas.removeEventListener("pointermove", move);
      canvas.removeEventListener("pointerup", up);
      canvas.removeEventListener("pointercancel", up);
      canvas.removeEventListener("wheel", wheel);
    };
  }

  private pick(event: PointerEvent): void {
    const box = this.renderer.domElement.getBoundingClientRect();
    const ndc = new Vector2(((event.clientX - box.left) / box.width) * 2 - 1, -((event.clientY - box.top) / box.height) * 2 + 1);
    const raycaster = new Raycaster();
    raycaster.params.Line = { threshold: 3 };
    raycaster.setFromCamera(ndc, this.camera);
    this.events.onSelect(this.site.pickItem(raycaster));
  }
}
