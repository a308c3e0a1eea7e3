// Which labels show this frame: each wanted label's box on the screen, highest rank first and
// nearest first, is accepted unless it overlaps one accepted before it. Every frame starts
// afresh, so a label hidden for overlap shows again once it is free.

export interface LabelBox {
  // Screen centre and size in pixels.
  x: number;
  y: number;
  w: number;
  h: number;
  rank: number;
  // Distance from the camera.
  distance: number;
}

// Boxes closer than these fractions of their summed sizes count as overlapping.
const overlapAcross = 0.92;
const overlapDown = 1.25;

function overlaps(a: LabelBox, b: LabelBox): boolean {
  return Math.abs(a.x - b.x) * 2 < (a.w + b.w) * overlapAcross && Math.abs(a.y - b.y) * 2 < (a.h + b.h) * overlapDown;
}

// The indices of the boxes that show.
export function acceptLabels(boxes: readonly LabelBox[]): Set<number> {
  const order = boxes.map((_, i) => i);
  order.sort((i, j) => {
    const a = boxes[i] as LabelBox;
    const b = boxes[j] as LabelBox;
    return b.rank - a.rank || a.distance - b.distance;
  });
  const accepted: LabelBox[] = [];
  const shown = new Set<number>();
  for (const i of order) {
    const box = boxes[i] as LabelBox;
    if (accepted.some((other) => overlaps(box, other))) continue;
    accepted.push(box);
    shown.add(i);
  }
  return shown;
}
