// The service's video recordings of the walk: one is opened for a cut, takes its frames in order
// as I420 bytes, and answers the finished MP4.
import { EngineError, request, type AccessToken } from "./engine";

export interface RecordingShape {
  width: number;
  height: number;
  frames: number;
}

export interface Recording {
  // Frames first, first + 1, … one after the other.
  send(first: number, frames: Uint8Array): Promise<void>;
  video(): Promise<Blob>;
  // Drops the recording; never fails.
  cancel(): Promise<void>;
}

export const cannotRecord = "This computer's web view cannot record video. Update the operating system, then save the walk again.";

export async function openRecording(token: AccessToken, shape: RecordingShape): Promise<Recording> {
  let opened: Response;
  try {
    opened = await request(token, "/engine/encodings", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(shape),
    });
  } catch (e) {
    // A service without recordings answers that there is nothing at that address.
    if (e instanceof EngineError && e.status === 404) throw new EngineError(cannotRecord, 404);
    throw e;
  }
  const { recording } = (await opened.json()) as { recording: string };
  const path = `/engine/encodings/${encodeURIComponent(recording)}`;
  return {
    async send(first, frames) {
      await request(token, `${path}/frames?from=${first}`, {
        method: "POST",
        headers: { "Content-Type": "application/octet-stream" },
        body: frames as Uint8Array<ArrayBuffer>,
      });
    },
    async video() {
      return (await request(token, `${path}/video`, { method: "POST" })).blob();
    },
    async cancel() {
      await request(token, path, { method: "DELETE" }).catch(() => undefined);
    },
  };
}
