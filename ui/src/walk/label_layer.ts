// The walk's labels: camera-facing cards drawn over the scene, one instanced mesh per atlas
// page. Each frame the label pass sizes every wanted label to a constant height on the screen,
// then hides those that would overlap a label of higher rank or a nearer one. The cards are drawn
// after the walk's first frame, a few at a time between frames, so that they never hold the
// opening back; no label is wanted before the first item lands.
import {
  Group,
  InstancedBufferAttribute,
  InstancedBufferGeometry,
  Mesh,
  PlaneGeometry,
  ShaderMaterial,
  Vector3,
  Texture,
  type PerspectiveCamera,
  type WebGLRenderer,
} from "three";
import { drawAtlasCard, packLabelAtlas, type AtlasSlot, type LabelAtlas } from "./label_atlas";
import type { LabelText } from "./label_card";
import { acceptLabels, type LabelBox } from "./label_layout";
import type { FadingLabel, Showable } from "./timeline_scene";

export interface WalkLabel extends FadingLabel {
  text: LabelText;
  // World position of the card's bottom centre.
  anchor: Vector3;
  // Width / height of the card, the height it wants on the screen and its rank (higher wins).
  aspect: number;
  wantedPx: number;
  rank: number;
  // The objects above the label: it is wanted only while all of them are shown.
  owners: Showable[];
  // Whether the last label pass showed it.
  shown: boolean;
}

export interface LabelRequest {
  text: LabelText;
  anchor: Vector3;
  wantedPx: number;
  rank: number;
  owners: Showable[];
}

const vertexShader = /* glsl */ `
attribute vec3 anchor;
attribute vec4 uvRect;
attribute vec3 box;
varying vec2 vUv;
varying float vOpacity;
void main() {
  vec4 view = modelViewMatrix * vec4(anchor, 1.0);
  view.xy += position.xy * box.xy;
  gl_Position = projectionMatrix * view;
  vUv = uvRect.xy + uv * uvRect.zw;
  vOpacity = box.z;
}`;

const fragmentShader = /* glsl */ `
uniform sampler2D map;
varying vec2 vUv;
varying float vOpacity;
void main() {
  vec4 colour = texture2D(map, vUv);
  gl_FragColor = vec4(colour.rgb, colour.a * vOpacity);
}`;

// Labels are drawn after everything else and over it.
const labelOrder = 10;
const anisotropy = 4;
const unknownAspect = 3;
// How long the card drawing may hold the page at a stretch, in milliseconds.
const drawingSlice = 8;

interface Page {
  mesh: Mesh<InstancedBufferGeometry, ShaderMaterial>;
  texture: Texture;
  box: InstancedBufferAttribute;
}

function nextTask(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

export class LabelLayer {
  readonly labels: WalkLabel[];
  // Holds one mesh per atlas page once the cards are drawn.
  readonly group = new Group();
  private readonly pages: Page[] = [];
  private readonly bitmaps: ImageBitmap[] = [];
  private readonly quad = new PlaneGeometry(1, 1).translate(0, 0.5, 0);
  private readonly slotOf: { page: number; index: number }[] = [];
  private readonly projected = new Vector3();
  private drawing: Promise<void> | null = null;
  private disposed = false;

  constructor(
    requests: readonly LabelRequest[],
    private readonly pageSide: number,
  ) {
    this.labels = requests.map((request) => ({ ...request, aspect: unknownAspect, fade: 1, shown: false }));
    this.group.name = "labels";
  }

  // Draws the cards, between the page's frames, and hands them to the graphics card; once, however
  // often it is asked. The typeface must be loaded first.
  drawCards(renderer: WebGLRenderer): Promise<void> {
    this.drawing ??= this.drawAndUpload(renderer);
    return this.drawing;
  }

  get cardsDrawn(): boolean {
    return this.pages.length > 0;
  }

  // The label pass: sizes, projects and declutters every wanted label for this camera and
  // screen, then writes the shown ones' sizes and opacities for the graphics card.
  sizeLabels(camera: PerspectiveCamera, widthPx: number, heightPx: number, defaultPx: number): void {
    const k = (2 * Math.tan(((camera.fov / 2) * Math.PI) / 180)) / heightPx;
    const boxes: LabelBox[] = [];
    const candidates: { label: number; height: number }[] = [];
    this.labels.forEach((label, i) => {
      label.shown = false;
      if (label.fade <= 0.01 || !label.owners.every((owner) => owner.visible)) return;
      const distance = camera.position.distanceTo(label.anchor);
      const px = label.wantedPx || defaultPx;
      const height = Math.max(1, distance * k * px);
      const ndc = this.projected.copy(label.anchor).project(camera);
      if (!(ndc.z >= -1 && ndc.z <= 1)) return;
      boxes.push({
        x: ((ndc.x + 1) / 2) * widthPx,
        y: ((1 - ndc.y) / 2) * heightPx - px / 2,
        w: px * label.aspect,
        h: px,
        rank: label.rank,
        distance,
      });
      candidates.push({ label: i, height });
    });
    const accepted = acceptLabels(boxes);
    for (const page of this.pages) (page.box.array as Float32Array).fill(0);
    candidates.forEach((candidate, b) => {
      const slot = this.slotOf[candidate.label];
      if (!accepted.has(b) || !slot) return;
      const label = this.labels[candidate.label] as WalkLabel;
      label.shown = true;
      const page = this.pages[slot.page] as Page;
      page.box.setXYZ(slot.index, candidate.height * label.aspect, candidate.height, Math.min(1, label.fade));
    });
    for (const page of this.pages) page.box.needsUpdate = true;
  }

  dispose(): void {
    this.disposed = true;
    for (const bitmap of this.bitmaps) bitmap.close();
    for (const page of this.pages) {
      page.mesh.geometry.dispose();
      page.mesh.material.dispose();
      page.texture.dispose();
    }
    this.group.clear();
    this.quad.dispose();
  }

  private async drawAndUpload(renderer: WebGLRenderer): Promise<void> {
    if (this.disposed) return;
    const texts = this.labels.map((label) => label.text);
    const atlas = packLabelAtlas(texts, this.pageSide);
    let sliceStart = performance.now();
    for (let i = 0; i < texts.length; i++) {
      drawAtlasCard(atlas, texts, i);
      if (performance.now() - sliceStart < drawingSlice) continue;
      await nextTask();
      if (this.disposed) return;
      sliceStart = performance.now();
    }
    // Bitmaps, because the browser prepares them off the page's thread: uploading a canvas
    // directly takes twice as long and stops the page while it does.
    const bitmaps = await Promise.all(atlas.pages.map((canvas) => createImageBitmap(canvas, { imageOrientation: "flipY" })));
    for (const canvas of atlas.pages) {
      canvas.width = 0;
      canvas.height = 0;
    }
    if (this.disposed) {
      for (const bitmap of bitmaps) bitmap.close();
      return;
    }
    this.bitmaps.push(...bitmaps);
    this.labels.forEach((label, i) => {
      label.aspect = (atlas.slots[i] as AtlasSlot).aspect || unknownAspect;
    });
    bitmaps.forEach((bitmap, page) => {
      const built = this.buildPage(atlas, page, bitmap);
      renderer.initTexture(built.texture);
      this.pages.push(built);
      this.group.add(built.mesh);
    });
  }

  private buildPage(atlas: LabelAtlas, page: number, bitmap: ImageBitmap): Page {
    const members = atlas.slots.flatMap((slot, i) => (slot.page === page ? [i] : []));
    const { width, height } = bitmap;
    const anchors = new Float32Array(members.length * 3);
    const rects = new Float32Array(members.length * 4);
    members.forEach((label, k) => {
      const slot = atlas.slots[label] as AtlasSlot;
      const anchor = (this.labels[label] as WalkLabel).anchor;
      anchors.set([anchor.x, anchor.y, anchor.z], k * 3);
      rects.set([slot.left / width, 1 - (slot.top + slot.height) / height, slot.width / width, slot.height / height], k * 4);
      this.slotOf[label] = { page, index: k };
    });
    const geometry = new InstancedBufferGeometry();
    geometry.index = this.quad.index;
    geometry.setAttribute("position", this.quad.getAttribute("position"));
    geometry.setAttribute("uv", this.quad.getAttribute("uv"));
    geometry.setAttribute("anchor", new InstancedBufferAttribute(anchors, 3));
    geometry.setAttribute("uvRect", new InstancedBufferAttribute(rects, 4));
    const box = new InstancedBufferAttribute(new Float32Array(members.length * 3), 3);
    geometry.setAttribute("box", box);
    geometry.instanceCount = members.length;
    const texture = new Texture(bitmap);
    texture.flipY = false;
    texture.anisotropy = anisotropy;
    texture.needsUpdate = true;
    const material = new ShaderMaterial({
      uniforms: { map: { value: texture } },
      vertexShader,
      fragmentShader,
      transparent: true,
      depthTest: false,
      depthWrite: false,
    });
    const mesh = new Mesh(geometry, material);
    mesh.renderOrder = labelOrder;
    // The cards move every frame in the shader; the mesh's own bounds mean nothing.
    mesh.frustumCulled = false;
    return { mesh, texture, box };
  }
}
