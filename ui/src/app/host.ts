// The one place that knows which host the interface runs in. In a browser (web mode) the web
// API is on the page's own origin, there is no deliverables folder to reveal, and single files
// are saved as downloads. In the desktop app (desktop mode) the shell's command bridge is in the
// page from its start; the code that speaks to it is loaded on first use, so web mode never
// loads it.
export const DELIVERABLE_MIME_TYPES: Readonly<Record<string, string>> = {
  "Overlay.pdf": "application/pdf",
  "Summary.pdf": "application/pdf",
  "Schedule.xlsx": "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
  "Discrepancies.md": "text/markdown",
  "Walkthrough.mp4": "video/mp4",
};

const OBJECT_ADDRESS_LIFETIME_MS = 30_000;

// Decided once, when the page starts: a bridge that appears later does not make a desktop.
const desktop = typeof window !== "undefined" && "tessaryShell" in window;

export function isDesktop(): boolean {
  return desktop;
}

// Empty: the API's paths are requested from the page's own origin (the desktop app runs the
// same service and shows the page from it).
export function webApiBase(): string {
  return "";
}

const desktopBridge = () => import("./desktop_bridge");

// Writes a version's files into {root}/{folder name}/v{n}/; its path, or nothing in web mode.
export async function writeDeliverablesFolder(
  planSetName: string,
  n: number,
  files: ReadonlyArray<{ name: string; bytes: Uint8Array }>,
): Promise<string | undefined> {
  if (!desktop) return undefined;
  return (await desktopBridge()).writeDeliverablesFolder(planSetName, n, files);
}

// Shows the folder in the file manager; nothing in web mode.
export async function revealFolder(path: string): Promise<void> {
  if (!desktop) return;
  await (await desktopBridge()).revealFolder(path);
}

// Desktop: the save dialog, then the bytes written where the person chose (nothing when they
// cancel). Web: a browser download of the bytes under the file's name.
export async function saveFile(
  fileName: string,
  bytes: Uint8Array | Blob,
  mimeType = "application/octet-stream",
): Promise<void> {
  if (desktop) return (await desktopBridge()).saveFile(fileName, bytes);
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

// Calls `onFile` with each PDF the desktop app was asked to open ("Open with Tessary"), now and
// whenever another comes; the returned function stops listening. Nothing happens in web mode.
export function receiveOpenedFiles(onFile: (file: File) => void): () => void {
  if (!desktop) return () => {};
  let listening = true;
  const take = async () => {
    const bridge = await desktopBridge();
    for (let file = await bridge.takeOpenedFile(); file && listening; file = await bridge.takeOpenedFile()) onFile(file);
  };
  const announced = () => void take();
  window.addEventListener("tessary-file-opened", announced);
  void take();
  return () => {
    listening = false;
    window.removeEventListener("tessary-file-opened", announced);
  };
}
