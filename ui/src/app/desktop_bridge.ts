// The desktop app's native operations, through the command bridge the shell puts in its own
// pages. Loaded only in desktop mode (see host.ts).
import { joinPath, versionFolderPath } from "./deliverables_folder";

interface ShellBridge {
  call(op: string, args?: Record<string, unknown>): Promise<unknown>;
}

function shell(): ShellBridge {
  return (window as unknown as { tessaryShell: ShellBridge }).tessaryShell;
}

// Bytes cross the bridge as base64 text (its messages carry typed arrays as plain objects).
async function base64Of(data: Uint8Array | Blob): Promise<string> {
  const blob = data instanceof Blob ? data : new Blob([data as BlobPart]);
  const address = await new Promise<string>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error ?? new Error("The file could not be read."));
    reader.readAsDataURL(blob);
  });
  return address.slice(address.indexOf(",") + 1);
}

async function blobOf(base64: string, type: string): Promise<Blob> {
  return (await fetch(`data:${type};base64,${base64}`)).blob();
}

export async function deliverablesDir(): Promise<string> {
  return (await shell().call("deliverables_dir")) as string;
}

export async function writeDeliverablesFolder(
  planSetName: string,
  n: number,
  files: ReadonlyArray<{ name: string; bytes: Uint8Array }>,
): Promise<string> {
  const root = await deliverablesDir();
  const folder = versionFolderPath(root, planSetName, n);
  await shell().call("make_folder", { path: folder });
  for (const file of files)
    await shell().call("write_file", { path: joinPath(folder, file.name), base64: await base64Of(file.bytes) });
  return folder;
}

export async function revealFolder(path: string): Promise<void> {
  await shell().call("reveal", { path });
}

export async function saveFile(fileName: string, data: Uint8Array | Blob): Promise<void> {
  const path = (await shell().call("save_dialog", { name: fileName })) as string | null;
  if (path === null) return;
  await shell().call("write_file", { path, base64: await base64Of(data) });
}

// The next PDF the app was asked to open, or nothing.
export async function takeOpenedFile(): Promise<File | null> {
  const opened = (await shell().call("take_opened_file")) as { name: string; base64: string } | null;
  if (!opened) return null;
  return new File([await blobOf(opened.base64, "application/pdf")], opened.name, { type: "application/pdf" });
}
