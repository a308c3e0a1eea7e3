// Files the workspace does not run, and the line that says why, naming the file.
import { isPdf } from "./is_pdf";

export const alreadyRunning = "A plan set is already running. Wait for it to finish.";

export function refusalOf(file: { name: string; type: string; size: number }): string | null {
  const name = file.name || "That file";
  if (!isPdf(file)) return `${name} isn't a PDF. Tessary reads plan sets saved as PDF.`;
  if (file.size === 0) return `${name} is empty. There is nothing in it to read.`;
  return null;
}
