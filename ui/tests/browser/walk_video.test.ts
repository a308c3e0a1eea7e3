// Saving the walk as video on the stored example run, in Chromium drawing WebGL in software: both
// cuts downloaded and read back with ffprobe and ffmpeg, their frames held against the overlay
// drawn alone, and recordings that go wrong leaving the next save free. The saved walk is
// shortened to one second through `window.tessaryFlyoverSeconds` (a frame takes about two
// seconds to draw here); its timeline is scaled as for any walk length.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { Browser, Download, Page } from "playwright-core";
import type { SiteModel } from "../../src/records/site_model";
import type { StoredPlanSet } from "../../src/records/stored_plan_set";
import { walkBeats } from "../../src/walk/timeline";
import { overlayLayout } from "../../src/walk/walk_overlay";
import { launchWebGlBrowser } from "./browser";
import { startService, type Service } from "./service";
import { workspaceWithExample } from "./stored_run";

let service: Service;
let browser: Browser;
let page: Page;
let token: string;
let site: SiteModel;
let folder: string;

const seconds = 1;
const frames = 30;
const cuts = [
  { name: "1080p", width: 1920, height: 1080 },
  { name: "phone", width: 1080, height: 1920 },
] as const;
const badBatch = "The walk's frames did not arrive whole and in order, so its recording was stopped.";

beforeAll(async () => {
  folder = mkdtempSync(join(tmpdir(), "tessary-walk-video-"));
  service = await startService();
  browser = await launchWebGlBrowser();
  page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.addInitScript((s) => {
    window.tessaryFlyoverSeconds = s;
  }, seconds);
  const stored = await workspaceWithExample(page, service);
  token = stored.token;
  site = (stored.sets[0] as StoredPlanSet).versions[0]?.site as SiteModel;
}, 600_000);

afterAll(async () => {
  await browser?.close();
  await service?.stop();
  rmSync(folder, { recursive: true, force: true });
});

async function openWalk(): Promise<void> {
  await page.getByRole("button", { name: "Walk it" }).click();
  await page.waitForFunction(() => (window.tessaryWalk?.open?.frames() ?? 0) > 0, null, { timeout: 120_000 });
}

// Opens a recording of the service from the page, as the walk does: its status and answer.
async function openRecording(shape: { width: number; height: number; frames: number }): Promise<{ status: number; body: { recording?: string; message?: string } }> {
  return page.evaluate(
    async ({ token, shape }) => {
      const answer = await fetch("/engine/encodings", {
        method: "POST",
        headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
        body: JSON.stringify(shape),
      });
      return { status: answer.status, body: await answer.json() };
    },
    { token, shape },
  );
}

function probe(file: string, entries: string): string {
  return execFileSync("ffprobe", ["-v", "error", "-select_streams", "v", "-show_entries", entries, "-of", "csv=p=0", file], { encoding: "utf8" }).trim();
}

// Frame n of a video as RGB bytes, top row first.
function frameRgb(file: string, n: number): Buffer {
  return execFileSync("ffmpeg", ["-v", "error", "-i", file, "-vf", `select=eq(n\\,${n})`, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], {
    maxBuffer: 64 * 1024 * 1024,
  });
}

function luma([r, g, b]: readonly number[]): number {
  return 0.2126 * (r ?? 0) + 0.7152 * (g ?? 0) + 0.0722 * (b ?? 0);
}

async function overlayAlone(cut: { width: number; height: number }, t: number, points: { x: number; y: number }[]) {
  return page.evaluate(({ cut, t, points }) => window.tessaryWalk?.cutOverlay?.(cut, t, points) ?? [], { cut, t, points });
}

describe("save the walk", () => {
  test("a recording fed a wrong-size frame ends with one sentence; then both cuts are saved", async () => {
    const opened = await openRecording({ width: 1920, height: 1080, frames });
    expect(opened.status).toBe(201);
    const refused = await page.evaluate(
      async ({ token, id }) => {
        const answer = await fetch(`/engine/encodings/${id}/frames?from=0`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: new Uint8Array(1000) });
        return { status: answer.status, body: (await answer.json()) as { message: string } };
      },
      { token, id: opened.body.recording },
    );
    expect(refused).toEqual({ status: 400, body: { message: badBatch } });

    await openWalk();
    const downloads: Download[] = [];
    page.on("download", (download) => downloads.push(download));
    await page.getByRole("button", { name: "Save the walk" }).click();
    await page.getByRole("button", { name: "Saving…" }).waitFor();
    await expect.poll(() => page.locator(".walk__saving").textContent(), { timeout: 60_000 }).toMatch(/^Saving the 1080p cut — \d+%$/);
    await page.getByRole("button", { name: "Save the walk" }).waitFor({ timeout: 900_000 });
    expect(await page.locator(".walk__saving").count()).toBe(0);
    expect(downloads.map((d) => d.suggestedFilename())).toEqual(["Lakeside Lot F — walk 1080p.mp4", "Lakeside Lot F — walk phone.mp4"]);

    const beats = walkBeats(site, seconds);
    for (const [k, cut] of cuts.entries()) {
      const file = join(folder, `${cut.name}.mp4`);
      await (downloads[k] as Download).saveAs(file);
      expect(probe(file, "stream=codec_name,profile,width,height,r_frame_rate,nb_frames")).toBe(`h264,Main,${cut.width},${cut.height},30/1,${frames}`);
      const duration = Number(probe(file, "stream=duration"));
      expect(Math.abs(duration - seconds)).toBeLessThanOrEqual(1 / 30);
      const keys = probe(file, "frame=key_frame").split("\n");
      expect(keys.flatMap((key, i) => (key.startsWith("1") ? [i] : []))).toEqual([0]);
      const bytes = readFileSync(file);
      expect(bytes.indexOf("moov")).toBeLessThan(bytes.indexOf("mdat"));

      // The middle of three beats: the caption's box darkens the ground where the overlay
      // drawn alone has it, and the counter's header is gold where the overlay's is.
      const layout = overlayLayout(cut.width, cut.height, site.counts.length);
      for (const beat of [beats[1], beats[3], beats[5]]) {
        if (!beat) throw new Error("the walk has fewer beats than expected");
        const n = Math.round(((beat.at + beat.until) / 2 / seconds) * (frames - 1));
        const t = (n / (frames - 1)) * seconds;
        const rgb = frameRgb(file, n);
        const at = ({ x, y }: { x: number; y: number }) => Array.from(rgb.subarray((y * cut.width + x) * 3, (y * cut.width + x) * 3 + 3));

        const boxRow = Math.round(layout.caption.top - 0.14 * layout.caption.size);
        const across = Array.from({ length: cut.width / 4 }, (_, i) => ({ x: i * 4, y: boxRow }));
        const alone = await overlayAlone(cut, t, across);
        const inBox = across.filter((_, i) => (alone[i]?.[3] ?? 0) > 0);
        expect(inBox.length, `${cut.name} at ${t.toFixed(2)} s: a caption box`).toBeGreaterThan(20);
        const lighterThanAllowed = inBox.filter((point) => {
          const [r = 0, g = 0, b = 0, a = 0] = alone[across.indexOf(point)] ?? [];
          const brightest = (a / 255) * luma([r, g, b]) + (1 - a / 255) * 255;
          return luma(at(point)) > brightest + 16;
        });
        expect(lighterThanAllowed.length, `${cut.name} at ${t.toFixed(2)} s: inside the caption's box`).toBeLessThanOrEqual(inBox.length / 10);

        const header = layout.counter.header;
        const headerRow = Math.round(header.y + 0.55 * header.size);
        const along = Array.from({ length: 300 }, (_, i) => ({ x: header.x + i, y: headerRow }));
        const headerAlone = await overlayAlone(cut, t, along);
        const gold = along.filter((_, i) => {
          const [r = 0, , b = 0, a = 0] = headerAlone[i] ?? [];
          return a > 200 && r > 150 && b < 90;
        });
        expect(gold.length, `${cut.name}: the header's gold strokes`).toBeGreaterThan(10);
        const goldInVideo = gold.filter((point) => {
          const [r = 0, , b = 0] = at(point);
          return r > 100 && r - b > 40;
        });
        expect(goldInVideo.length, `${cut.name} at ${t.toFixed(2)} s: the header in gold`).toBeGreaterThanOrEqual(gold.length / 2);
      }
    }
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: "Walk the takeoff" }).waitFor({ state: "detached" });
  }, 1_200_000);

  test("a save given up mid-way by closing the walk leaves the next recording free", async () => {
    await openWalk();
    await page.getByRole("button", { name: "Save the walk" }).click();
    await expect.poll(() => page.locator(".walk__saving").textContent(), { timeout: 120_000 }).toMatch(/^Saving the 1080p cut — \d+%$/);
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: "Walk the takeoff" }).waitFor({ state: "detached" });
    await expect.poll(async () => (await openRecording({ width: 1920, height: 1080, frames })).status, { timeout: 60_000 }).toBe(201);
    const busy = await openRecording({ width: 1920, height: 1080, frames });
    expect(busy.status).toBe(409);
    expect(busy.body.message).toBe("A walk is already being saved; wait until it is done, then save again.");
  }, 600_000);
});
