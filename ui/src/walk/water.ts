// The pond's water: a flat polygon of the pond outline, a little above its bottom.
import { DoubleSide, Mesh, MeshStandardMaterial, Shape, ShapeGeometry, Vector2 } from "three";
import type { SiteModel } from "../records/site_model";
import type { SiteSize } from "./site_frame";

export function buildWater(
  model: Pick<SiteModel, "pondPlan" | "pond" | "zmin" | "zmax">,
  size: Pick<SiteSize, "cx" | "cy">,
  vex: number,
): Mesh<ShapeGeometry, MeshStandardMaterial> | null {
  const ring = model.pondPlan?.ring ?? [];
  const count = Math.floor(ring.length / 2);
  if (count < 3) return null;
  const outline = Array.from({ length: count }, (_, i) => new Vector2((ring[2 * i] ?? 0) - size.cx, (ring[2 * i + 1] ?? 0) - size.cy));
  // Drawn in (X, Z) and turned to lie flat: the shape's second axis becomes scene Z.
  const geometry = new ShapeGeometry(new Shape(outline)).rotateX(Math.PI / 2);
  const bottom = ((model.pond?.bottom ?? model.zmin) - model.zmin) * vex;
  const lift = Math.max(1.5, (model.zmax - model.zmin) * vex * 0.1);
  geometry.translate(0, bottom + lift, 0);
  const material = new MeshStandardMaterial({
    color: "#18658A",
    roughness: 0.08,
    metalness: 0.55,
    transparent: true,
    opacity: 0.93,
    side: DoubleSide,
  });
  const mesh = new Mesh(geometry, material);
  mesh.name = "pond";
  mesh.visible = false;
  return mesh;
}
