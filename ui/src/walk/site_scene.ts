// The 3D site of a site model: draped terrain, the pond's water, one little model per placed item
// with its label, the landmarks, a north arrow and the lights. Everything but the terrain starts
// hidden; the walk's timeline shows it.
import {
  AmbientLight,
  Color,
  DirectionalLight,
  Fog,
  HemisphereLight,
  Raycaster,
  Scene,
  Vector3,
  type BufferGeometry,
  type Mesh,
  type PerspectiveCamera,
  type Texture,
  type WebGLRenderer,
} from "three";
import type { Landmark, PlacedItem, SiteModel } from "../records/site_model";
import { categoryInfo } from "../views/categories";
import { InstancedModels, type Copy, type ModelKind } from "./instanced_parts";
import { LabelLayer, type LabelRequest, type WalkLabel } from "./label_layer";
import * as kinds from "./marker_kinds";
import { isRemoval, markerShape } from "./marker_shape";
import { heightAt, markerUnit, reliefHeight, ringCentre, siteSize, toScene, verticalExaggeration, type SiteSize } from "./site_frame";
import { buildTerrain } from "./terrain";
import type { Showable, TimelineMark } from "./timeline_scene";
import { walkNumber } from "./walk_number";
import { buildWater } from "./water";

export interface SiteMark extends TimelineMark {
  obj: Showable;
  item: PlacedItem;
  label: WalkLabel;
}

export interface SiteScene {
  scene: Scene;
  ground: Mesh;
  water: Mesh | null;
  marks: SiteMark[];
  // The landmark objects in the model's order, then the north arrow.
  landmarkObjs: Showable[];
  vex: number;
  setRise(t: number): void;
  rise(): number;
  // Lays the plate sheet's drape on the ground (or takes it off) after the scene was built.
  setDrape(drape: Texture | null): void;
  hasDrape(): boolean;
  size: SiteSize;
  heightAt(x: number, y: number): number;
  groundAt(x: number, z: number): number;
  pondCentre: { x: number; z: number } | null;
  sizeLabels(camera: PerspectiveCamera, widthPx: number, heightPx: number, defaultPx: number): void;
  // Draws the label cards between frames and hands them to the graphics card; labels show once
  // they are drawn. The cards' typeface must be loaded first.
  drawLabels(renderer: WebGLRenderer): Promise<void>;
  labelsDrawn(): boolean;
  // The item whose shown marker the ray meets first, or null.
  pickItem(raycaster: Raycaster): PlacedItem | null;
  // Releases every geometry, material and texture of the scene.
  dispose(): void;
}

const background = "#0A0A0A";
// Heights of each item model's label base, in marker units.
const labelBase: Record<string, number> = {
  sign: 2.6,
  weir: 2.1,
  casing: 1.1,
  stump: 0.7,
  tree: 1.8,
  fence: 0.9,
  pad: 0.8,
  stripe: 0.7,
  structure: 1.5,
  area: 0.8,
};

function itemKinds(M: number): Record<string, ModelKind> {
  return {
    sign: kinds.signKind(M),
    weir: kinds.weirKind(M),
    casing: kinds.casingKind(M),
    stump: kinds.stumpKind(M),
    tree: kinds.treeKind(M),
    fence: kinds.fenceKind(M),
    pad: kinds.padKind(M),
    stripe: kinds.stripeKind(M),
    structure: kinds.structureKind(M),
    area: kinds.areaKind(M),
  };
}

function itemKindName(item: PlacedItem): string {
  const shape = markerShape(item);
  return shape === "tree" && isRemoval(item) ? "stump" : shape;
}

function itemLabelText(item: PlacedItem) {
  return {
    title: item.mark ? `${item.mark} — ${item.description}` : item.description,
    value: item.quantityKnown ? `${walkNumber(item.quantity)} ${item.unit}` : "quantity not stated on the plans",
    note: item.sheet,
  };
}

interface LandmarkLook {
  kind: ModelKind;
  labelAt: number;
  wantedPx: number;
  rank: number;
  text: { title: string; value: string; note?: string };
}

function landmarkLook(landmark: Landmark, M: number, landmarkKinds: Record<string, ModelKind>): LandmarkLook {
  switch (landmark.kind) {
    case "street":
      return {
        kind: landmarkKinds.street as ModelKind,
        labelAt: 1.4 * M,
        wantedPx: 58,
        rank: 2,
        text: { title: landmark.label.toUpperCase(), value: "existing right of way" },
      };
    case "wetland":
    case "setback":
      return {
        kind: landmarkKinds[landmark.kind] as ModelKind,
        labelAt: 0.9 * M,
        wantedPx: 58,
        rank: 2,
        text: { title: landmark.label, value: landmark.kind === "wetland" ? "conservation area" : "as drawn on the site plan" },
      };
    case "conflict":
      return {
        kind: landmarkKinds.conflict as ModelKind,
        labelAt: 3.4 * M,
        wantedPx: 62,
        rank: 3,
        text: { title: `${landmark.id} — ${landmark.label}`, value: landmark.values, note: "the sheets disagree" },
      };
  }
}

// The site's surroundings: the dark background, the fog that swallows the far ground and the
// lights (sun, sky and a little fill).
export function siteAtmosphere(scene: Scene, size: SiteSize, J: number): void {
  const larger = Math.max(size.w, size.d);
  scene.background = new Color(background);
  scene.fog = new Fog(background, 0.9 * larger, 3.2 * larger);
  const sun = new DirectionalLight("#FFF6E6", 2.3);
  sun.position.set(-0.5 * size.w, 12 * J + 0.4 * larger, 0.6 * size.d);
  sun.target.position.set(0, 0, 0);
  scene.add(sun, sun.target);
  scene.add(new HemisphereLight("#CFE0EA", "#3A362E", 1));
  scene.add(new AmbientLight("#FFFFFF", 0.3));
}

// `labelPageSide`: the side of the label textures, at most the graphics card's largest texture.
export function buildSiteScene(model: SiteModel, drape: Texture | null, labelPageSide = 4096): SiteScene {
  const vex = verticalExaggeration(model);
  const M = markerUnit(model);
  const J = reliefHeight(model, vex);
  const size = siteSize(model, vex);
  const heightAtPoint = (x: number, y: number) => heightAt(model, vex, x, y);
  const groundAt = (x: number, z: number) => heightAtPoint(x + size.cx, z + size.cy);

  const scene = new Scene();
  siteAtmosphere(scene, size, J);

  const terrain = buildTerrain(model, vex, drape);
  scene.add(terrain.mesh);
  const water = buildWater(model, size, vex);
  if (water) scene.add(water);

  const labels: LabelRequest[] = [];
  const perItem = itemKinds(M);
  const itemCopies: Copy<PlacedItem>[] = model.placed.map((item) => {
    const at = toScene(size, item.x, item.y);
    const kindName = itemKindName(item);
    return {
      kind: perItem[kindName] as ModelKind,
      x: at.x,
      y: heightAtPoint(item.x, item.y),
      z: at.z,
      colour: categoryInfo(item.category).color,
      owner: item,
    };
  });
  const items = new InstancedModels(itemCopies, "item");
  model.placed.forEach((item, i) => {
    const copy = itemCopies[i] as Copy<PlacedItem>;
    labels.push({
      text: itemLabelText(item),
      anchor: new Vector3(copy.x, copy.y + ((labelBase[itemKindName(item)] ?? 0.8) + 0.2) * M, copy.z),
      wantedPx: 68,
      rank: 0,
      owners: [items.handles[i] as Showable],
    });
  });

  const landmarkKinds: Record<string, ModelKind> = {
    street: kinds.streetKind(M),
    wetland: kinds.groundRingKind("wetland", M),
    setback: kinds.groundRingKind("setback", M),
    conflict: kinds.conflictKind(M),
    north: kinds.northArrowKind(M),
  };
  const looks = model.landmarks.map((landmark) => landmarkLook(landmark, M, landmarkKinds));
  const northX = model.bounds.x0 + 0.06 * size.w;
  const northY = model.bounds.y0 + 0.9 * size.d;
  const northAt = toScene(size, northX, northY);
  const landmarkCopies: Copy<null>[] = [
    ...model.landmarks.map((landmark, i) => {
      const at = toScene(size, landmark.x, landmark.y);
      return { kind: (looks[i] as LandmarkLook).kind, x: at.x, y: heightAtPoint(landmark.x, landmark.y), z: at.z, owner: null };
    }),
    { kind: landmarkKinds.north as ModelKind, x: northAt.x, y: heightAtPoint(northX, northY) + 0.1 * J, z: northAt.z, owner: null },
  ];
  const landmarks = new InstancedModels(landmarkCopies, "landmark");
  looks.forEach((look, i) => {
    const copy = landmarkCopies[i] as Copy<null>;
    labels.push({
      text: look.text,
      anchor: new Vector3(copy.x, copy.y + look.labelAt, copy.z),
      wantedPx: look.wantedPx,
      rank: look.rank,
      owners: [landmarks.handles[i] as Showable],
    });
  });
  const north = landmarkCopies[landmarkCopies.length - 1] as Copy<null>;
  labels.push({
    text: { title: "N", value: "plan north" },
    anchor: new Vector3(north.x, north.y + 1.1 * M, north.z - 1.9 * M),
    wantedPx: 58,
    rank: 2,
    owners: [landmarks.handles[landmarkCopies.length - 1] as Showable],
  });

  const labelLayer = new LabelLayer(labels, labelPageSide);
  scene.add(...items.meshes, ...landmarks.meshes, labelLayer.group);

  const marks: SiteMark[] = model.placed.map((item, i) => ({
    obj: items.handles[i] as Showable,
    item,
    label: labelLayer.labels[i] as WalkLabel,
  }));
  const partGeometries = new Set<BufferGeometry>(
    [...Object.values(perItem), ...Object.values(landmarkKinds)].flatMap((kind) => kind.parts.map((part) => part.geometry)),
  );
  const pond = model.pondPlan ? ringCentre(size, model.pondPlan.ring) : null;

  return {
    scene,
    ground: terrain.mesh,
    water,
    marks,
    landmarkObjs: landmarks.handles,
    vex,
    setRise: terrain.setRise,
    rise: terrain.rise,
    setDrape: terrain.setDrape,
    hasDrape: terrain.hasDrape,
    size,
    heightAt: heightAtPoint,
    groundAt,
    pondCentre: pond,
    sizeLabels: (camera, widthPx, heightPx, defaultPx) => labelLayer.sizeLabels(camera, widthPx, heightPx, defaultPx),
    drawLabels: (renderer) => labelLayer.drawCards(renderer),
    labelsDrawn: () => labelLayer.cardsDrawn,
    pickItem: (raycaster) => items.pick(raycaster),
    dispose: () => {
      terrain.dispose();
      water?.geometry.dispose();
      water?.material.dispose();
      items.dispose();
      landmarks.dispose();
      for (const geometry of partGeometries) geometry.dispose();
      labelLayer.dispose();
    },
  };
}
