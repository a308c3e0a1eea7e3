// Many copies of a few small models, drawn as one instanced mesh per model part so that a site
// with hundreds of items costs a few draw calls. Every copy has a handle whose `visible` shows or
// hides it; hidden copies are collapsed to nothing.
import {
  Color,
  DoubleSide,
  InstancedMesh,
  Matrix4,
  MeshStandardMaterial,
  type BufferGeometry,
  type Intersection,
  type Object3D,
  type Raycaster,
} from "three";
import type { Showable } from "./timeline_scene";

export interface PartLook {
  // A colour, or null to take each copy's own colour.
  colour: string | null;
  roughness?: number;
  metalness?: number;
  opacity?: number;
  bothFaces?: boolean;
  glow?: { colour: string; strength: number };
}

export interface Part {
  // The part's geometry, already placed relative to the copy's origin.
  geometry: BufferGeometry;
  look: PartLook;
}

// One kind of model: its parts, made once for all its copies.
export interface ModelKind {
  name: string;
  parts: Part[];
}

export interface Copy<Owner> {
  kind: ModelKind;
  x: number;
  y: number;
  z: number;
  // The copy's own colour as sRGB fractions, for parts that take it.
  colour?: readonly [number, number, number];
  owner: Owner;
}

const defaultRoughness = 0.55;
const defaultMetalness = 0.1;
const collapsed = new Matrix4().makeScale(0, 0, 0);

function materialOf(look: PartLook): MeshStandardMaterial {
  const material = new MeshStandardMaterial({
    color: look.colour ?? "#FFFFFF",
    roughness: look.roughness ?? defaultRoughness,
    metalness: look.metalness ?? defaultMetalness,
  });
  if (look.opacity !== undefined) {
    material.transparent = true;
    material.opacity = look.opacity;
  }
  if (look.bothFaces) material.side = DoubleSide;
  if (look.glow) material.emissive = new Color(look.glow.colour).multiplyScalar(look.glow.strength);
  return material;
}

class CopyHandle implements Showable {
  private shown = false;
  constructor(
    private readonly slots: { mesh: InstancedMesh; index: number }[],
    private readonly place: Matrix4,
  ) {}

  get visible(): boolean {
    return this.shown;
  }

  set visible(shown: boolean) {
    if (shown === this.shown) return;
    this.shown = shown;
    for (const slot of this.slots) {
      slot.mesh.setMatrixAt(slot.index, shown ? this.place : collapsed);
      slot.mesh.instanceMatrix.needsUpdate = true;
      // Bounds are recomputed from the copies now shown when next needed.
      slot.mesh.boundingSphere = null;
      slot.mesh.boundingBox = null;
    }
  }
}

export class InstancedModels<Owner> {
  readonly meshes: InstancedMesh[] = [];
  // One handle per copy, in the order the copies were given; all start hidden.
  readonly handles: Showable[];
  private readonly owners = new Map<InstancedMesh, Owner[]>();
  private readonly handlesOf = new Map<InstancedMesh, Showable[]>();

  constructor(copies: readonly Copy<Owner>[], name: string) {
    const byKind = new Map<ModelKind, number[]>();
    copies.forEach((copy, i) => byKind.set(copy.kind, [...(byKind.get(copy.kind) ?? []), i]));
    const slots: { mesh: InstancedMesh; index: number }[][] = copies.map(() => []);
    const colour = new Color();
    for (const [kind, members] of byKind) {
      for (const part of kind.parts) {
        const mesh = new InstancedMesh(part.geometry, materialOf(part.look), members.length);
        mesh.name = `${name}:${kind.name}`;
        members.forEach((copyIndex, index) => {
          const copy = copies[copyIndex] as Copy<Owner>;
          mesh.setMatrixAt(index, collapsed);
          if (part.look.colour === null) {
            const [r, g, b] = copy.colour ?? [1, 1, 1];
            mesh.setColorAt(index, colour.setRGB(r, g, b, "srgb"));
          }
          (slots[copyIndex] as { mesh: InstancedMesh; index: number }[]).push({ mesh, index });
        });
        this.owners.set(
          mesh,
          members.map((i) => (copies[i] as Copy<Owner>).owner),
        );
        this.meshes.push(mesh);
      }
    }
    this.handles = copies.map((copy, i) => new CopyHandle(slots[i] ?? [], new Matrix4().makeTranslation(copy.x, copy.y, copy.z)));
    for (const mesh of this.meshes) {
      const indices = copies.flatMap((_, i) => ((slots[i] ?? []).some((slot) => slot.mesh === mesh) ? [i] : []));
      this.handlesOf.set(
        mesh,
        indices.map((i) => this.handles[i] as Showable),
      );
    }
  }

  // The owner of the first shown copy the ray meets, or null.
  pick(raycaster: Raycaster): Owner | null {
    const hits: Intersection<Object3D>[] = raycaster.intersectObjects(this.meshes, false);
    for (const hit of hits) {
      const mesh = hit.object as InstancedMesh;
      if (hit.instanceId === undefined) continue;
      if (!this.handlesOf.get(mesh)?.[hit.instanceId]?.visible) continue;
      const owner = this.owners.get(mesh)?.[hit.instanceId];
      if (owner !== undefined) return owner;
    }
    return null;
  }

  // Releases the meshes' materials and their copies' buffers; the part geometries belong to
  // whoever made the kinds.
  dispose(): void {
    for (const mesh of this.meshes) {
      (mesh.material as MeshStandardMaterial).dispose();
      mesh.dispose();
    }
  }
}
