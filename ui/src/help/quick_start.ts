// The quick-start guide on the desktop: fetched from the interface's own origin and saved
// through the host, since the window has no PDF viewer of its own to open it in.
import { saveFile } from "../app/host";
import { quickStartFileName, quickStartPath } from "./help_texts";

export const quickStartMissing = "The quick-start guide could not be opened.";

// Resolves with a message for the person when the guide cannot be had, else null.
export async function saveQuickStart(): Promise<string | null> {
  try {
    const answer = await fetch(quickStartPath);
    if (!answer.ok) return quickStartMissing;
    await saveFile(quickStartFileName, await answer.blob(), "application/pdf");
    return null;
  } catch {
    return quickStartMissing;
  }
}
