// The help view's texts: the working steps, the keys and what the product reads and writes.
import { disclaimer } from "../views/RunPanel";

export interface HelpStep {
  title: string;
  body: string;
}

export const helpSteps: readonly HelpStep[] = [
  {
    title: "Drop in the plan set",
    body: "Drag the PDF onto the window or choose New plan set. It is read on this computer; a set of several hundred MB is fine.",
  },
  {
    title: "Watch it read",
    body: "Every sheet is read in turn — title blocks, tags, schedules, call-outs — then every sheet is checked against every other sheet.",
  },
  {
    title: "Open the overlay",
    body: "Your own sheets come back with every window, door, opening, structure and sign numbered and boxed, colour-coded by type. Outlined numbers need a second look.",
  },
  {
    title: "Read the conflicts",
    body: "Each conflict shows the values that disagree, the sheet and the spot on the sheet, and why it costs money. Forward Discrepancies.md to the engineer.",
  },
  {
    title: "Price from the schedule",
    body: "Schedule.xlsx has one row per item — mark, type, dimensions, spec, quantity, sheet. Counts, never ranges. VERIFY rows say why and where to look.",
  },
];

// The keys the workspace handles on the whole window, as the key cap shows them.
export interface HelpKey {
  cap: string;
  action: string;
}

export const helpKeys: readonly HelpKey[] = [
  { cap: "N", action: "New plan set" },
  { cap: "1", action: "Overlay" },
  { cap: "2", action: "Conflicts" },
  { cap: "3", action: "Schedule" },
  { cap: "?", action: "Help" },
  { cap: "Esc", action: "Close the tour" },
];

export const whatItReads =
  "Vector PDFs exported from CAD — the normal way architects and engineers issue plan sets. Scanned sheets are listed in the index and flagged; their text cannot be read, so nothing on them is counted.";

export const whereFilesGoDesktop =
  "Each run is saved to Documents › Tessary › the plan set › v1, v2… Reveal deliverables opens that folder.";

export const whereFilesGoWeb = "Each run is kept in this browser; download any file from the panel on the right.";

export const beforeYouBid = disclaimer;

export const quickStartPath = "/quick-start.pdf";
export const quickStartFileName = "Tessary quick start.pdf";
