// What the details panel needs from the host: which mode the interface runs in, saving a file
// and revealing a folder.
export interface DeliverableHost {
  isDesktop: boolean;
  saveFile(fileName: string, bytes: Uint8Array, mimeType: string): Promise<void>;
  revealFolder(path: string): Promise<void>;
}

// A browser's host: a save is a download; there is no folder to reveal.
export const browserHost: DeliverableHost = {
  isDesktop: false,
  async saveFile(fileName, bytes, mimeType) {
    const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: mimeType }));
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
  },
  async revealFolder() {},
};
