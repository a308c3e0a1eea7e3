// Where a version's files go in the deliverables folder: {root}/{folder name}/v{n}/{file}, the
// folder name being the plan set's name made safe (safeFileName).
import { safeFileName } from "./file_names";

// A root written with backslashes is joined with backslashes throughout; otherwise slashes.
export function joinPath(root: string, ...parts: string[]): string {
  const separator = root.includes("\\") ? "\\" : "/";
  return [root, ...parts].join(separator);
}

// The version's folder under the root.
export function versionFolderPath(root: string, planSetName: string, n: number): string {
  return joinPath(root, safeFileName(planSetName), `v${n}`);
}
