// What the walk's timeline changes on a site scene each frame: which objects are shown, how far
// the terrain has risen and how strongly each item label shows. The 3D scene satisfies it; the
// timeline needs nothing else of it.

export interface Showable {
  visible: boolean;
}

// An item label's fade as the timeline sets it: the label is wanted while fade > 0.01 and is
// drawn with that opacity.
export interface FadingLabel {
  fade: number;
}

export interface TimelineMark {
  obj: Showable;
  item: { n: number };
  label: FadingLabel;
}

export interface TimelineScene {
  water: Showable | null;
  // One per placed item, in item number order.
  marks: readonly TimelineMark[];
  // The landmark groups in the model's landmark order, then the north arrow group.
  landmarkObjs: readonly Showable[];
  setRise(t: number): void;
}
