// The tour's five marks, in order: the element each points at (by its data-tour name), its
// title and its body.
export type TourTarget = "new" | "rail" | "tabs" | "inspector" | "files";

export interface TourMark {
  target: TourTarget;
  title: string;
  body: string;
}

export const tourMarks: readonly TourMark[] = [
  {
    target: "new",
    title: "Start with a plan set",
    body: "Drop the PDF you're bidding anywhere on this window, or pick it here. Big sets are fine — it all stays on this computer.",
  },
  {
    target: "rail",
    title: "Every set you've run",
    body: "Each plan set keeps every version. Nothing is overwritten; run it again and you get v2 beside v1.",
  },
  {
    target: "tabs",
    title: "Your sheets, marked up",
    body: "Overlay shows your own drawings with every item numbered. Conflicts lists what disagrees between sheets. Schedule is the count you price from.",
  },
  {
    target: "inspector",
    title: "Where it is and why it matters",
    body: "Pick any item or conflict to see the sheet, the spot on the sheet, and what it costs if it's wrong.",
  },
  {
    target: "files",
    title: "Your five files",
    body: "Overlay, schedule, discrepancies, summary and a walkthrough video — saved and ready to forward to your partner.",
  },
];
