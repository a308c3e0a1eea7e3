// The walk's labels: camera-facing cards drawn over the scene, one instanced mesh per atlas
// page. Each frame the label pass sizes every wanted label to a constant height on the screen,
// then hides those that would overlap a label of higher rank or a nearer one.
import {
  CanvasTexture,
  InstancedBufferAttribute,
  InstancedBufferGeometry,
  Mesh,
  PlaneGeometry,
  ShaderMaterial,
  Vector3,
  type PerspectiveCamera,
  type Texture,
  type WebGLRenderer,
} from "three";
import { packLabelAtlas, type AtlasSlot } from "./label_atlas";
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

interface Page {
  mesh: Mesh<InstancedBufferGeometry, ShaderMaterial>;
  box: InstancedBufferAttribute;
  members: number[];
}

export class LabelLayer {
  readonly labels: WalkLabel[];
  readonly meshes: Mesh[];
  private readonly pages: Page[];
  private readonly textures: Texture[];
  private readonly quad: PlaneGeometry;
  private readonly slotOf: { page: number; index: number }[];
  private readonly projected = new Vector3();

  constructor(requests: readonly LabelRequest[], pageSide: number) {
    const atlas = packLabelAtlas(
      requests.map((request) => request.text),
      pageSide,
    );
    this.labels = requests.map((request, i) => ({
      ...request,
      aspect: (atlas.slots[i] as AtlasSlot).aspect || unknownAspect,
      fade: 1,
      shown: false,
    }));
    this.quad = new PlaneGeometry(1, 1).translate(0, 0.5, 0);
    this.textures = [];
    this.slotOf = [];
    this.pages = atlas.pages.map((canvas, page) => {
      const members = atlas.slots.flatMap((slot, i) => (slot.page === page ? [i] : []));
      const anchors = new Float32Array(members.length * 3);
      const rects = new Float32Array(members.length * 4);
      members.forEach((label, k) => {
        const slot = atlas.slots[label] as AtlasSlot;
        const anchor = (this.labels[label] as WalkLabel).anchor;
        anchors.set([anchor.x, anchor.y, anchor.z], k * 3);
        rects.set(
          [slot.left / canvas.width, 1 - (slot.top + slot.height) / canvas.height, slot.width / canvas.width, slot.height / canvas.height],
          k * 4,
        );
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
      const texture = new CanvasTexture(canvas);
      texture.anisotropy = anisotropy;
      this.textures.push(texture);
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
      mesh.name = "labels";
      return { mesh, box, members };
    });
    this.meshes = this.pages.map((page) => page.mesh);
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
      if (!accepted.has(b)) return;
      const label = this.labels[candidate.label] as WalkLabel;
      label.shown = true;
      const slot = this.slotOf[candidate.label] as { page: number; index: number };
      const page = this.pages[slot.page] as Page;
      page.box.setXYZ(slot.index, candidate.height * label.aspect, candidate.height, Math.min(1, label.fade));
    });
    for (const page of this.pages) page.box.needsUpdate = true;
  }

  // Hands the cards to the graphics card ahead of the first frame, as bitmaps the browser
  // prepares off the page's thread: uploading a canvas directly takes twice as long and stops
  // the page while it does.
  async upload(renderer: WebGLRenderer): Promise<void> {
    await Promise.all(
      this.textures.map(async (texture) => {
        const canvas = texture.image as HTMLCanvasElement;
        texture.image = await createImageBitmap(canvas, { imageOrientation: "flipY" });
        texture.flipY = false;
        texture.needsUpdate = true;
        renderer.initTexture(texture);
        // The bitmap holds the cards now; the canvas's pixels can go.
        canvas.width = 0;
        canvas.height = 0;
      }),
    );
  }

  dispose(): void {
    for (const texture of this.textures) if (texture.image instanceof ImageBitmap) texture.image.close();
    for (const page of this.pages) {
      page.mesh.geometry.dispose();
      page.mesh.material.dispose();
    }
    for (const texture of this.textures) texture.dispose();
    this.quad.dispose();
  }
}
