// Taking the camera: the walk's orbit about the site's middle, moved by drags and the wheel.
import type { SiteSize } from "./site_frame";
import type { Point3 } from "./flight_camera";

export interface Orbit {
  yaw: number;
  pitch: number;
  distance: number;
  // The camera comes no nearer than this and no farther than `farthest`.
  least: number;
  farthest: number;
}

// Drags smaller than this, in pixels across and down together, do not turn the site.
export const dragThreshold = 2;

export function startOrbit(size: Pick<SiteSize, "w" | "d">): Orbit {
  const larger = Math.max(size.w, size.d);
  return { yaw: -0.6, pitch: 0.55, distance: 0.85 * larger, least: Math.max(60, 0.06 * larger), farthest: 2.2 * larger };
}

// The height the orbit turns about.
export function orbitCentreHeight(size: Pick<SiteSize, "zmin" | "zmax">): number {
  return (size.zmin + size.zmax) / 2;
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

// The orbit that continues from where the flight's camera stands.
export function orbitFromCamera(orbit: Orbit, camera: Point3, centreHeight: number): Orbit {
  const distance = Math.max(orbit.least, Math.hypot(camera.x, camera.y - centreHeight, camera.z));
  return {
    ...orbit,
    distance,
    yaw: Math.atan2(camera.z, camera.x),
    pitch: Math.asin(clamp((camera.y - centreHeight) / distance, -0.99, 0.99)),
  };
}

export function dragOrbit(orbit: Orbit, dx: number, dy: number): Orbit {
  return { ...orbit, yaw: orbit.yaw + 0.005 * dx, pitch: clamp(orbit.pitch - 0.004 * dy, 0.06, 1.45) };
}

export function wheelOrbit(orbit: Orbit, deltaY: number): Orbit {
  return { ...orbit, distance: clamp(orbit.distance * (1 + 0.08 * Math.sign(deltaY)), orbit.least, orbit.farthest) };
}

// The camera's place on the orbit, never below 12 ft over the ground under it.
export function orbitCamera(orbit: Orbit, centreHeight: number, groundAt: (x: number, z: number) => number, out: Point3): Point3 {
  out.x = Math.cos(orbit.yaw) * Math.cos(orbit.pitch) * orbit.distance;
  out.z = Math.sin(orbit.yaw) * Math.cos(orbit.pitch) * orbit.distance;
  out.y = Math.max(centreHeight + Math.sin(orbit.pitch) * orbit.distance, groundAt(out.x, out.z) + 12);
  return out;
}
