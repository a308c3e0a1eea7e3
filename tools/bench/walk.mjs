// The 3D walk's figures in Chromium (WebGL in software), on the stored example run:
// - frames per second of the walk's own stage against a bare page drawing only the same terrain
//   mesh, lights and fog (same browser, same size, alternating rounds); goal ≥ 0.8;
// - the label pass over 500 labels, median milliseconds per frame; goal < 1 ms;
// - the first frame after "Walk it" against the time the drape takes to be ready (drawn by the
//   service, fetched and decoded), both from the walk's opening; goal ≤ 1.5 × drape + 300 ms;
// - opening and closing the walk 20 times: the page's JS heap after a collection and the
//   renderer's geometry and texture counts, before and after; goal: where they started.
// The bench page (ui/bench/) runs the walk's modules from Vite's development server.
// Usage: node tools/bench/walk.mjs [TESSARY] [SECONDS PER ROUND]
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serveTessary, signInLink } from "./bench_service.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const ui = join(root, "ui");
const fromUi = createRequire(join(ui, "package.json"));
const { chromium } = fromUi("playwright-core");
const { createServer } = await import(fromUi.resolve("vite"));

const tessary = resolve(process.argv[2] ?? join(root, "build/release/cli/tessary"));
const roundSeconds = Number(process.argv[3] ?? 8);
const work = mkdtempSync(join(tmpdir(), "tessary-bench-walk-"));
const env = { ...process.env, HOME: join(work, "home"), XDG_CONFIG_HOME: "", XDG_DATA_HOME: "" };
const viewport = { width: 1440, height: 900 };

// Runs the example through the service and returns the stored plan set.
async function storeExample(origin, token) {
  const bearer = { Authorization: `Bearer ${token}` };
  const pdf = readFileSync(join(root, "assets/example/Lakeside-LotF.pdf"));
  const started = await fetch(`${origin}/engine/runs?fileName=Lakeside%20Lot%20F.pdf`, {
    method: "POST",
    headers: { ...bearer, "Content-Type": "application/pdf" },
    body: pdf,
  });
  const { run } = await started.json();
  await (await fetch(`${origin}/engine/runs/${run}/events`, { headers: bearer })).text();
  const sets = await (await fetch(`${origin}/engine/sets`, { headers: bearer })).json();
  return sets[0];
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

const service = await serveTessary(tessary, work, env);
const vite = await createServer({ root: ui, configFile: join(ui, "vite.config.ts"), logLevel: "error", server: { port: 0, host: "127.0.0.1" } });
await vite.listen();
const benchOrigin = vite.resolvedUrls.local[0].replace(/\/$/, "");
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_BIN ?? "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-dev-shm-usage", "--enable-unsafe-swiftshader", "--js-flags=--expose-gc", "--enable-precise-memory-info"],
});
try {
  const app = await browser.newPage({ viewport });
  await app.goto(await signInLink(service.origin, work, "walk@example.com"));
  await app.waitForFunction(() => window.localStorage.getItem("tessary.auth") !== null);
  const token = JSON.parse(await app.evaluate(() => window.localStorage.getItem("tessary.auth"))).access_token;
  const set = await storeExample(service.origin, token);
  const version = set.versions[0];
  const site = version.site;
  const plate = site.plate;
  const pages = await (await fetch(`${service.origin}/engine/pages/${set.id}/v1`, { headers: { Authorization: `Bearer ${token}` } })).json();
  const page = pages.pages[plate.overlayPage];
  const scale = Math.min(3.2, 4096 / Math.max(page.width, page.height)).toFixed(6);
  const drapePath = `/engine/page-images/${set.id}/v1/${plate.overlayPage + 1}/${scale}.png`;
  const drape = Buffer.from(await (await fetch(service.origin + drapePath, { headers: { Authorization: `Bearer ${token}` } })).arrayBuffer()).toString("base64");

  console.log(`example: ${site.placed.length} placed items, ${site.landmarks.length} landmarks, ${viewport.width} × ${viewport.height}, ${roundSeconds} s a round`);

  // Frames per second, alternating which goes first.
  const bench = await browser.newPage({ viewport });
  await bench.goto(`${benchOrigin}/bench/walk_bench.html`);
  await bench.waitForFunction(() => window.walkBench !== undefined);
  const walkRounds = [];
  const bareRounds = [];
  for (let round = 0; round < 2; round++) {
    const order = round % 2 === 0 ? ["walk", "bare"] : ["bare", "walk"];
    for (const kind of order) {
      const fps = await bench.evaluate(([k, m, p, s]) => (k === "walk" ? window.walkBench.walkFps(m, p, s) : window.walkBench.bareFps(m, p, s)), [kind, site, drape, roundSeconds]);
      (kind === "walk" ? walkRounds : bareRounds).push(fps);
    }
  }
  const walkFps = median(walkRounds);
  const bareFps = median(bareRounds);
  console.log(`frames per second: walk ${walkRounds.map((f) => f.toFixed(2)).join(", ")} · bare terrain ${bareRounds.map((f) => f.toFixed(2)).join(", ")}`);
  console.log(`walk ÷ bare terrain: ${(walkFps / bareFps).toFixed(2)} (goal ≥ 0.8)`);

  const passes = await bench.evaluate((m) => window.walkBench.labelPass(m, 500, 200), site);
  console.log(`label pass, 500 labels: median ${median(passes).toFixed(3)} ms a frame, slowest ${Math.max(...passes).toFixed(3)} ms (goal < 1 ms)`);

  // First frame against the drape, both from the walk's opening: the drape is ready once the
  // service has drawn it, it has arrived and it is decoded.
  await app.goto(service.origin + "/");
  const firstFrames = [];
  const drapeTimes = [];
  const heapAfter = async () =>
    app.evaluate(async () => {
      await new Promise((done) => setTimeout(done, 500));
      window.gc();
      return performance.memory.usedJSHeapSize;
    });
  // The first opening loads the fonts for good; the heap is read after it, after 10 more and
  // after 20 more, so that a steady growth shows apart from a step.
  // The drape alone in the idle page, as the walk fetches it (page sizes, then the image) and
  // decodes it: first from the service (which has drawn it already), then from the browser's cache.
  const drapeAlone = await app.evaluate(
    async ({ id, page, path, token }) => {
      const times = [];
      for (let round = 0; round < 2; round++) {
        const started = performance.now();
        const headers = { Authorization: `Bearer ${token}` };
        await (await fetch(`/engine/pages/${id}/v1`, { headers })).json();
        const bitmap = await createImageBitmap(await (await fetch(path, { headers })).blob(), { imageOrientation: "flipY" });
        times.push(performance.now() - started);
        bitmap.close();
      }
      return times;
    },
    { id: set.id, page: plate.overlayPage, path: drapePath, token },
  );
  const heaps = [];
  const arrivals = [];
  for (let round = 0; round < 21; round++) {
    if (round % 10 === 1) heaps.push(await heapAfter());
    const clicked = await app.evaluate(() => {
      performance.clearResourceTimings();
      return performance.now();
    });
    await app.getByRole("button", { name: "Walk it" }).click();
    await app.locator(".walk .sr-only").waitFor({ timeout: 120_000 });
    const opening = await app.evaluate(() => window.tessaryWalk?.opening);
    const arrival = await app.evaluate(
      (start) => performance.getEntriesByType("resource").find((entry) => entry.name.includes("/engine/page-images/"))?.responseEnd - start,
      clicked,
    );
    arrivals.push(arrival);
    firstFrames.push(opening.firstFrame);
    drapeTimes.push(opening.drapeReady);
    await app.keyboard.press("Escape");
    await app.locator(".walk").waitFor({ state: "detached" });
    const left = await app.evaluate(() => window.tessaryWalk?.lastClosed);
    if (left.geometries !== 0 || left.textures !== 0) console.log(`round ${round + 1}: the renderer kept ${left.geometries} geometries, ${left.textures} textures`);
  }
  heaps.push(await heapAfter());
  const drapeMs = median(drapeTimes.slice(1));
  const firstMs = median(firstFrames.slice(1));
  const coldDrape = drapeTimes[0];
  const coldFirst = firstFrames[0];
  console.log(`first opening: drape ready in ${coldDrape.toFixed(0)} ms, first frame in ${coldFirst.toFixed(0)} ms; ÷ (1.5 × drape + 300 ms): ${(coldFirst / (1.5 * coldDrape + 300)).toFixed(2)} (goal ≤ 1)`);
  console.log(`later openings (the drape from the browser's cache): drape ready ${drapeMs.toFixed(0)} ms, first frame ${firstMs.toFixed(0)} ms (medians); ÷ (1.5 × drape + 300 ms): ${(firstMs / (1.5 * drapeMs + 300)).toFixed(2)} (goal ≤ 1)`);
  const last = await app.evaluate(() => window.tessaryWalk?.lastClosed);
  console.log(`the drape's PNG arrives ${arrivals[0].toFixed(0)} ms after the click (first opening); first frame ÷ (1.5 × that + 300 ms): ${(firstFrames[0] / (1.5 * arrivals[0] + 300)).toFixed(2)}`);
  console.log(`the drape alone in the idle page (fetched and decoded): ${drapeAlone[0].toFixed(0)} ms, ${drapeAlone[1].toFixed(0)} ms from the browser's cache; first frame ÷ (1.5 × that + 300 ms): first opening ${(firstFrames[0] / (1.5 * drapeAlone[0] + 300)).toFixed(2)}, later ${(firstMs / (1.5 * drapeAlone[1] + 300)).toFixed(2)}`);
  const mib = (bytes) => (bytes / 1048576).toFixed(1);
  console.log(`JS heap after the first opening, 10 and 20 more: ${heaps.map(mib).join(" → ")} MiB (${(heaps[2] / heaps[0]).toFixed(2)}×); renderer after the last closing: ${last.geometries} geometries, ${last.textures} textures`);
} finally {
  await browser.close();
  await vite.close();
  service.child.kill("SIGTERM");
  rmSync(work, { recursive: true, force: true });
}
