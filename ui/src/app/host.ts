// The one place that knows which host the interface runs in. This build runs in a browser
// (web mode): the web API is on the page's own origin, there is no deliverables folder to
// reveal, and single files are saved as downloads.
export const DELIVERABLE_MIME_TYPES: Readonly<Record<string, string>> = {
  "Overlay.pdf": "application/pdf",
  "Summary.pdf": "application/pdf",
  "Schedule.xlsx": "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
  "Discrepancies.md": "text/markdown",
  "Walkthrough.mp4": "video/mp4",
};

const OBJECT_ADDRESS_LIFETIME_MS = 30_000;

export function isDesktop(): boolean {
  return false;
}

// Empty: the API's paths are requested from the page's own origin.
export function webApiBase(): string {
  return "";
}

// Web mode has no deliverables folder to show (the service writes the folder on its side).
export async function revealFolder(_path: string): Promise<void> {}

// A browser download of the bytes under the file's name.
export async function saveFile(
  fileName: string,
  bytes: Uint8Array | Blob,
  mimeType = "application/octet-stream",
): Promise<void> {
  const address = URL.createObjectURL(new Blob([bytes as BlobPart], { type: mimeType }));
  const link = document.createElement("a");
  link.href = address;
  link.download = fileName;
  link.style.display = "none";
  document.body.append(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(address), OBJECT_ADDRESS_LIFETIME_MS);
}
