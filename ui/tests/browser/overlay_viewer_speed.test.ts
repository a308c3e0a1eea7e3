// How quickly the overlay viewer shows a dense stored run, in a real browser against a real
// service: the first sheet after opening the viewer, and the frames while zooming to 8 and
// panning across a sheet as tiles stream in. Runs when TESSARY_DENSE_PDF names a plan set
// (tools/bench/viewer_speed.sh makes one and runs this against the release build); prints its figures.
import { readFileSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launchBrowser } from "./browser";
import { startService, type Service } from "./service";
import { signIn } from "./sign_in";
import { pageToken, storeRun } from "./stored_run";

const densePdf = process.env.TESSARY_DENSE_PDF;

declare global {
  interface Window {
    viewerTimes: { viewer: number; tile: number }[];
    longFrames: string[];
  }
}

// Notes when a viewer appears and when its first tile is in it, and every long animation frame.
function watchViewer(): void {
  window.viewerTimes = [];
  window.longFrames = [];
  let open: { viewer: number; tile: number } | null = null;
  new MutationObserver(() => {
    const viewer = document.querySelector(".viewer");
    if (!viewer) open = null;
    else if (!open) {
      open = { viewer: performance.now(), tile: 0 };
      window.viewerTimes.push(open);
    }
    if (open && open.tile === 0 && document.querySelector(".viewer__tile")) open.tile = performance.now();
  }).observe(document, { childList: true, subtree: true });
  new PerformanceObserver((list) => {
    // Each long frame as its length, its script part and its style-and-layout part.
    for (const entry of list.getEntries()) {
      const frame = entry as PerformanceEntry & {
        renderStart: number;
        styleAndLayoutStart: number;
        scripts: { invoker: string; duration: number }[];
      };
      const end = frame.startTime + frame.duration;
      const script = (frame.renderStart || end) - frame.startTime;
      const layout = frame.styleAndLayoutStart ? end - frame.styleAndLayoutStart : 0;
      const scripts = frame.scripts.map((s) => `${s.invoker} ${s.duration.toFixed(0)}`).join(", ");
      window.longFrames.push(
        `${frame.duration.toFixed(0)} ms (script ${script.toFixed(0)}, style and layout ${layout.toFixed(0)}${scripts ? `; ${scripts}` : ""})`,
      );
    }
  }).observe({ type: "long-animation-frame", buffered: false });
}

let service: Service;
let browser: Browser;
let page: Page;

describe.runIf(densePdf)("overlay viewer speed on a dense stored run", () => {
  beforeAll(async () => {
    service = await startService();
    browser = await launchBrowser();
    page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await signIn(page, service);
    const pdf = new Uint8Array(readFileSync(densePdf as string));
    const started = performance.now();
    await storeRun(service, await pageToken(page), pdf, "Dense set.pdf");
    console.log(`stored run of the dense set: ${((performance.now() - started) / 1000).toFixed(1)} s`);
    await page.addInitScript(watchViewer);
  }, 1_800_000);

  afterAll(async () => {
    await browser?.close();
    await service?.stop();
  });

  test("the first sheet shows within 300 ms of opening the viewer", async () => {
    await page.reload();
    await page.locator(".viewer__tile").first().waitFor({ timeout: 60_000 });
    await page.keyboard.press("3");
    await page.locator(".schedule__table").waitFor();
    await page.keyboard.press("1");
    await page.locator(".viewer__tile").first().waitFor();
    const times = await page.evaluate(() => window.viewerTimes.map((t) => t.tile - t.viewer));
    const [cold, warm] = times;
    console.log(
      `first sheet after opening the viewer: ${cold?.toFixed(0)} ms with the overlay not yet opened by the service, ${warm?.toFixed(0)} ms opened again`,
    );
    expect(warm).toBeLessThan(300);
    expect(cold).toBeLessThan(300);
  });

  test("zooming to 8 and panning across the sheet keeps every frame under 50 ms", async () => {
    await page.getByRole("combobox", { name: "Sheet", exact: true }).selectOption({ index: 8 });
    const zoomIn = page.getByRole("button", { name: "Zoom in" });
    await page.evaluate(() => {
      window.longFrames = [];
    });
    const deltas: number[] = [];
    await page.evaluate(() => {
      const frames: number[] = [];
      (window as unknown as { frameDeltas: number[] }).frameDeltas = frames;
      let last = performance.now();
      const tick = (now: number) => {
        frames.push(now - last);
        last = now;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    while (await zoomIn.isEnabled()) {
      await zoomIn.click();
      await page.waitForTimeout(150);
    }
    expect(await page.locator(".viewer__zoom").textContent()).toBe("800%");
    const stage = page.locator(".viewer__stage");
    const box = await stage.boundingBox();
    if (!box) throw new Error("no stage");
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    const across = await stage.evaluate((el) => ({ width: el.scrollWidth - el.clientWidth, height: el.scrollHeight - el.clientHeight }));
    const steps = 120;
    for (let i = 0; i < steps; i++) {
      await page.mouse.wheel(across.width / steps, across.height / (2 * steps));
      await page.waitForTimeout(16);
    }
    await page.waitForTimeout(500);
    deltas.push(...(await page.evaluate(() => (window as unknown as { frameDeltas: number[] }).frameDeltas.slice(1))));
    const longFrames = await page.evaluate(() => window.longFrames);
    const tiles = await page.locator(".viewer__tile").count();
    const worst = Math.max(...deltas);
    const sorted = [...deltas].sort((a, b) => a - b);
    const p99 = sorted[Math.floor(sorted.length * 0.99)] ?? 0;
    console.log(
      `zoom to 800% and pan: ${deltas.length} frames, longest ${worst.toFixed(1)} ms between frames (99th percentile ${p99.toFixed(1)} ms), ` +
        `${longFrames.length} long animation frames in the performance timeline${longFrames.length ? `: ${longFrames.join("; ")}` : ""}; ${tiles} tiles drawn at the end`,
    );
    expect(longFrames).toEqual([]);
  });
});
