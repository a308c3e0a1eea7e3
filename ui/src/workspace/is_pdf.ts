// Which dropped or chosen files are plan sets, and the name a run shows for one.
export function isPdf(file: { name: string; type: string }): boolean {
  return /\.pdf$/i.test(file.name) || file.type === "application/pdf";
}

export function runDisplayName(fileName: string): string {
  return fileName.replace(/\.pdf$/i, "");
}
