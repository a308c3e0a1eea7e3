// A cold first load of the sign-in screen from `tessary serve` against the same built files
// from a plain static file server (Python's http.server, tools/bench/static_server.py, serving
// the same brotli and gzip copies), side by side in Chromium: each load in a fresh browser
// context (nothing cached, nothing stored), from the navigation to the "Send my link" button
// on screen with the interface's fonts loaded; rounds alternate which server goes first.
// The static server answers /api/config with the service's own answer, so the page starts up
// to the same screen. Prints each server's loads, their medians and the ratio.
// Usage: node tools/bench/first_load.mjs [TESSARY] [ROUNDS]
import { spawn } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const { chromium } = createRequire(join(root, "ui", "package.json"))("playwright-core");

const tessary = resolve(process.argv[2] ?? join(root, "build/release/cli/tessary"));
const rounds = Number(process.argv[3] ?? 9);
const work = mkdtempSync(join(tmpdir(), "tessary-bench-first-load-"));
const env = { ...process.env, HOME: join(work, "home"), XDG_CONFIG_HOME: "", XDG_DATA_HOME: "" };

// Starts a server and resolves with its origin once the line it prints first names its port.
function start(command, args, portOf) {
  const child = spawn(command, args, { env, stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((done, fail) => {
    let seen = "";
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      const port = portOf(seen);
      if (port) done({ child, origin: `http://127.0.0.1:${port}` });
    });
    child.on("exit", () => fail(new Error(`${command} ended before serving`)));
  });
}

// Milliseconds from the navigation to the sign-in screen ready, in a fresh context.
async function coldLoad(browser, origin) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.goto(origin + "/", { waitUntil: "commit" });
  await page.getByRole("button", { name: "Send my link" }).waitFor({ timeout: 30_000 });
  const ms = await page.evaluate(async () => {
    await document.fonts.ready;
    return performance.now();
  });
  await context.close();
  return ms;
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const shown = (list) => list.map((ms) => ms.toFixed(0)).join(", ");

const service = await start(tessary, ["serve", "--port", "0", "--data", join(work, "data")], (text) => /127\.0\.0\.1:(\d+)/.exec(text)?.[1]);
// The same built files the service hands out, and its sign-in configuration as a file.
const served = join(work, "static");
cpSync(join(root, "ui", "dist"), served, { recursive: true });
mkdirSync(join(served, "api"));
writeFileSync(join(served, "api", "config"), await (await fetch(`${service.origin}/api/config`)).text());
const plain = await start("python3", [join(root, "tools/bench/static_server.py"), served], (text) => /^(\d+)\n/.exec(text)?.[1]);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_BIN ?? "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
});
try {
  // One load of each first, not counted: the files are then in the machine's file cache for both.
  await coldLoad(browser, service.origin);
  await coldLoad(browser, plain.origin);
  const times = { service: [], plain: [] };
  for (let round = 0; round < rounds; ++round) {
    const order = round % 2 === 0 ? ["service", "plain"] : ["plain", "service"];
    for (const which of order) times[which].push(await coldLoad(browser, which === "service" ? service.origin : plain.origin));
  }
  console.log(`tessary serve            ${shown(times.service)} ms (median ${median(times.service).toFixed(0)})`);
  console.log(`static file server      ${shown(times.plain)} ms (median ${median(times.plain).toFixed(0)})`);
  console.log(`ratio (median of ${rounds})      ${(median(times.service) / median(times.plain)).toFixed(2)} (goal ≤ 1.5)`);
} finally {
  service.child.kill("SIGTERM");
  plain.child.kill("SIGTERM");
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
