// The desktop app's native operations, through the command bridge the shell puts in its own
// pages. Loaded only in desktop mode (see host.ts).
import { joinPath, versionFolderPath } from "./deliverables_folder";

interface ShellBridge {
  call(op: string, args?: Record<string, unknown>): Promise<unknown>;
}

function shell(): ShellBridge {
  return (window as unknown as { tessaryShell: ShellBridge }).tessaryShell;
}

async function bytesOf(data: Uint8Array | Blob): Promise<Uint8Array> {
  return data instanceof Blob ? new Uint8Array(await data.arrayBuffer()) : data;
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
  for (const file of files) await shell().call("write_file", { path: joinPath(folder, file.name), bytes: file.bytes });
  return folder;
}

export async function revealFolder(path: string): Promise<void> {
  await shell().call("reveal", { path });
}

export async function saveFile(fileName: string, data: Uint8Array | Blob): Promise<void> {
  const path = (await shell().call("save_dialog", { name: fileName })) as string | null;
  if (path === null) return;
  await shell().call("write_file", { path, bytes: await bytesOf(data) });
}

// The next PDF the app was asked to open, or nothing.
export async function takeOpenedFile(): Promise<File | null> {
  const opened = (await shell().call("take_opened_file")) as { name: string; bytes: Uint8Array } | null;
  if (!opened) return null;
  return new File([opened.bytes as BlobPart], opened.name, { type: "application/pdf" });
}
