// The ground: one plane grid of the model's heights, draped with the plate sheet when there is
// one. Rising rewrites heights and normals in place from the full-relief values kept at build.
import { BufferAttribute, DataTexture, Mesh, MeshStandardMaterial, PlaneGeometry, SRGBColorSpace, Texture } from "three";
import type { SiteModel } from "../records/site_model";

export interface Terrain {
  mesh: Mesh<PlaneGeometry, MeshStandardMaterial>;
  setRise(t: number): void;
  // The rise the ground was last set to; the walk and its video draw the same scene in turn.
  rise(): number;
  // Lays the drape on the ground, or none; the ground's shading program stays the same, so the
  // drape can arrive after the scene was first drawn without a pause.
  setDrape(drape: Texture | null): void;
  hasDrape(): boolean;
  dispose(): void;
}

const drapeAnisotropy = 8;

// The drape's bitmap arrives already turned for the graphics card.
export function drapeTexture(image: ImageBitmap): Texture {
  const texture = new Texture(image);
  texture.flipY = false;
  texture.colorSpace = SRGBColorSpace;
  texture.anisotropy = drapeAnisotropy;
  texture.needsUpdate = true;
  return texture;
}

// Stands in for the drape while there is none: white, so the plain colour shows as it is.
function blankDrape(): Texture {
  const blank = new DataTexture(new Uint8Array([255, 255, 255, 255]), 1, 1);
  blank.needsUpdate = true;
  return blank;
}

export function buildTerrain(model: Pick<SiteModel, "bounds" | "grid" | "zmin">, vex: number, drape: Texture | null): Terrain {
  const { nx, ny, z } = model.grid;
  const w = model.bounds.x1 - model.bounds.x0;
  const d = model.bounds.y1 - model.bounds.y0;
  // Rows run from the top edge (−Z) down, columns from −X, as the grid's heights do.
  const geometry = new PlaneGeometry(w, d, nx - 1, ny - 1).rotateX(-Math.PI / 2);
  const position = geometry.getAttribute("position") as BufferAttribute;
  const full = new Float32Array(nx * ny);
  for (let i = 0; i < nx * ny; i++) {
    full[i] = ((z[i] ?? model.zmin) - model.zmin) * vex;
    position.setY(i, full[i] as number);
  }
  geometry.computeVertexNormals();
  const normal = geometry.getAttribute("normal") as BufferAttribute;
  const fullNormals = Float32Array.from(normal.array as Float32Array);

  let current = 0;
  const setRise = (t: number) => {
    const rise = Math.min(1, Math.max(0, t));
    current = rise;
    const e = rise * rise * (3 - 2 * rise);
    const heights = position.array as Float32Array;
    const normals = normal.array as Float32Array;
    for (let i = 0; i < nx * ny; i++) {
      heights[3 * i + 1] = (full[i] as number) * e;
      const a = (fullNormals[3 * i] as number) * e;
      const b = 1 + ((fullNormals[3 * i + 1] as number) - 1) * e;
      const c = (fullNormals[3 * i + 2] as number) * e;
      const length = Math.hypot(a, b, c) || 1;
      normals[3 * i] = a / length;
      normals[3 * i + 1] = b / length;
      normals[3 * i + 2] = c / length;
    }
    position.needsUpdate = true;
    normal.needsUpdate = true;
    geometry.computeBoundingSphere();
  };

  const blank = blankDrape();
  const material = new MeshStandardMaterial({ map: blank, roughness: 0.94, metalness: 0 });
  const mesh = new Mesh(geometry, material);
  mesh.name = "ground";
  let laid: Texture | null = null;
  const setDrape = (next: Texture | null) => {
    if (laid && laid !== next) laid.dispose();
    laid = next;
    material.map = next ?? blank;
    material.color.set(next ? "#EDE6D4" : "#E3DCC6");
  };
  setDrape(drape);
  setRise(0);
  return {
    mesh,
    setRise,
    rise: () => current,
    setDrape,
    hasDrape: () => laid !== null,
    dispose: () => {
      geometry.dispose();
      material.dispose();
      laid?.dispose();
      blank.dispose();
    },
  };
}
