// The desktop app beside Chromium on the same X display, side by side in one run (ratios printed):
//   cold start  tessary-desktop until its sign-in screen is painted, against Chromium showing the
//               same page from a running `tessary serve` (fresh profile and data each time);
//   run         the example run in the desktop window (click to delivered), against `tessary run`;
//   memory      proportional set size of all the app's processes after that run, against
//               Chromium's (and Chromium's with `tessary serve`) after the same run.
// Usage (under xvfb-run and dbus-run-session, as desktop.sh runs it):
//   node desktop_bench.mjs TESSARY TESSARY_DESKTOP EXAMPLE.pdf
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, openSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { Session, until } from "../../tests/shell/desktop/webdriver.mjs";

const [tessary, desktop, example] = process.argv.slice(2).map((path) => resolve(path));
const ROUNDS = 3;
const firstPaint = new URL("first_paint.py", import.meta.url).pathname;
const chromiumFlags = ["--no-sandbox", "--no-first-run", "--no-default-browser-check", "--password-store=basic",
  "--window-position=0,0", "--window-size=1440,900"];
const { chromium } = createRequire(new URL("../../ui/package.json", import.meta.url))("playwright-core");

function freshHome() {
  const root = mkdtempSync(join(tmpdir(), "tessary-desktop-bench-"));
  const env = { ...process.env, HOME: root, ASAN_OPTIONS: "detect_leaks=0" };
  delete env.XDG_CONFIG_HOME;
  delete env.XDG_DATA_HOME;
  return { root, env };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function paintSeconds(command, env) {
  const answer = spawnSync("/usr/bin/python3", [firstPaint, ...command], { env, encoding: "utf8" });
  const seconds = Number(answer.stdout.trim());
  if (!Number.isFinite(seconds)) throw new Error(`${command[0]}: ${answer.stdout}${answer.stderr}`);
  return seconds;
}

async function serve(env, data) {
  const child = spawn(tessary, ["serve", "--port", "0", "--data", data], { env, stdio: ["ignore", "pipe", "ignore"] });
  const origin = await new Promise((resolve, reject) => {
    let seen = "";
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      const found = /http:\/\/127\.0\.0\.1:\d+/.exec(seen);
      if (found) resolve(found[0]);
    });
    child.on("exit", () => reject(new Error("tessary serve ended")));
  });
  return { child, origin };
}

function stop(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.once("exit", resolve);
    child.kill("SIGTERM");
  });
}

// Each process's parent, by process id.
function parents() {
  const parentOf = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      parentOf.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {}
  }
  return parentOf;
}

function commandLine(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0");
  } catch {
    return [];
  }
}

// The processes whose command lines satisfy `wanted`.
function processesWhere(wanted) {
  return [...parents().keys()].filter((pid) => wanted(commandLine(pid), pid));
}

function pssMiB(pid) {
  try {
    return Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))[1]) / 1024;
  } catch {
    return 0;
  }
}

// The proportional set size, in MiB, of a process and all its descendants.
function treePssMiB(pid) {
  const parentOf = parents();
  let mib = 0;
  const visit = (p) => {
    mib += pssMiB(p);
    for (const [child, parent] of parentOf) if (parent === p) visit(child);
  };
  visit(pid);
  return mib;
}

async function signUp(origin, data, email) {
  const answer = await fetch(`${origin}/api/start`, {
    method: "POST",
    headers: { "Content-Type": "application/json", Origin: origin },
    body: JSON.stringify({ name: "Bench", org_name: "Bench", email, seat_band: "1-2", ref: null }),
  });
  if (!answer.ok) throw new Error(`sign-up refused (${answer.status})`);
  const outbox = join(data, "standin", "outbox");
  const mail = readdirSync(outbox).sort().at(-1);
  return /(?:tessary|http):\/\/\S+/.exec(readFileSync(join(outbox, mail), "utf8"))[0];
}

async function coldStarts() {
  const desktopTimes = [];
  const chromiumTimes = [];
  for (let round = 0; round < ROUNDS; round++) {
    const app = freshHome();
    desktopTimes.push(paintSeconds([desktop], app.env));
    rmSync(app.root, { recursive: true, force: true });

    const web = freshHome();
    const service = await serve(web.env, join(web.root, "data"));
    chromiumTimes.push(paintSeconds(["/usr/bin/chromium", ...chromiumFlags, `--user-data-dir=${join(web.root, "profile")}`,
      `--app=${service.origin}/`], web.env));
    await stop(service.child);
    rmSync(web.root, { recursive: true, force: true });
  }
  return { desktop: median(desktopTimes), chromium: median(chromiumTimes), desktopTimes, chromiumTimes };
}

async function cliRun() {
  const home = freshHome();
  const started = performance.now();
  const answer = spawnSync(tessary, ["run", example, "--out", join(home.root, "out")], { env: home.env });
  const seconds = (performance.now() - started) / 1000;
  rmSync(home.root, { recursive: true, force: true });
  if (answer.status !== 0) throw new Error(`tessary run failed: ${answer.stderr}`);
  return seconds;
}

async function exampleRunIn(session, origin) {
  await until(() => session.script("return document.querySelector('.app') !== null;"), "the workspace", 60_000);
  const button = await until(() => session.script(
    "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Open Lakeside Lot F') ?? null;"), "the example");
  // Waited for inside the page, so no polling from outside adds to the run's time.
  await session.call("POST", "/timeouts", { script: 600_000 });
  const started = performance.now();
  await session.click(Object.values(button)[0]);
  await session.asyncScript(`const done = arguments[0];
    if (document.querySelector('.files')) return done();
    new MutationObserver((_, observer) => {
      if (document.querySelector('.files')) { observer.disconnect(); done(); }
    }).observe(document.body, { childList: true, subtree: true });`);
  return (performance.now() - started) / 1000;
}

async function desktopRun() {
  const home = freshHome();
  const port = 4500 + Math.floor(Math.random() * 500);
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env: home.env, stdio: ["ignore", openSync("/dev/null", "w"), "ignore"] });
  const server = `http://127.0.0.1:${port}`;
  await until(async () => (await fetch(`${server}/status`)).ok, "WebKitWebDriver");
  const session = await Session.start(server, desktop);
  try {
    const data = join(home.root, ".local", "share", "tessary");
    const origin = `http://127.0.0.1:${readFileSync(join(data, "desktop-port"), "utf8").trim()}`;
    await session.get(`${origin}/`);
    const link = await signUp(origin, data, "bench.desktop@example.com");
    spawnSync(desktop, [link], { env: home.env });
    const seconds = await exampleRunIn(session, origin);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const parentOf = parents();
    const [app] = processesWhere((args, pid) => parentOf.get(pid) === driver.pid && args[0] === desktop);
    return { seconds, memory: treePssMiB(app) };
  } finally {
    await session.quit().catch(() => {});
    await stop(driver);
    rmSync(home.root, { recursive: true, force: true });
  }
}

async function chromiumRun() {
  const home = freshHome();
  const data = join(home.root, "data");
  const service = await serve(home.env, data);
  const browser = await chromium.launchPersistentContext(join(home.root, "profile"), {
    executablePath: "/usr/bin/chromium", headless: false, args: chromiumFlags, env: home.env,
    viewport: { width: 1440, height: 900 },
  });
  try {
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(`${service.origin}/`);
    await page.goto(await signUp(service.origin, data, "bench.chromium@example.com"));
    await page.locator(".app").first().waitFor({ timeout: 60_000 });
    const started = performance.now();
    await page.getByRole("button", { name: "Open Lakeside Lot F" }).click();
    await page.locator(".files").waitFor({ timeout: 600_000 });
    const seconds = (performance.now() - started) / 1000;
    await page.waitForTimeout(2000);
    // Every process of this browser names its profile (Playwright's own driver is not counted).
    const browserProcesses = processesWhere((args) => args[0]?.includes("chromium") && args.some((a) => a.includes(home.root)));
    return { seconds, memory: browserProcesses.reduce((sum, pid) => sum + pssMiB(pid), 0), serveMemory: treePssMiB(service.child.pid) };
  } finally {
    await browser.close();
    await stop(service.child);
    rmSync(home.root, { recursive: true, force: true });
  }
}

const fmt = (n) => n.toFixed(2);
const start = await coldStarts();
console.log(`Cold start to the painted sign-in screen (median of ${ROUNDS}): tessary-desktop ${fmt(start.desktop)} s` +
  ` [${start.desktopTimes.map(fmt).join(", ")}], Chromium ${fmt(start.chromium)} s [${start.chromiumTimes.map(fmt).join(", ")}];` +
  ` ratio ${fmt(start.desktop / start.chromium)} (at most 1.5)`);
const cli = await cliRun();
const app = await desktopRun();
console.log(`Desktop window: example run ${fmt(app.seconds)} s, ${app.memory.toFixed(0)} MiB after it; tessary run ${fmt(cli)} s`);
const web = await chromiumRun();
console.log(`Example run: desktop window ${fmt(app.seconds)} s, tessary run ${fmt(cli)} s; ratio ${fmt(app.seconds / cli)} (at most 1.05);` +
  ` in Chromium ${fmt(web.seconds)} s`);
console.log(`Memory after the run (PSS): tessary-desktop and its processes ${app.memory.toFixed(0)} MiB, Chromium ${web.memory.toFixed(0)} MiB` +
  ` (with tessary serve ${(web.memory + web.serveMemory).toFixed(0)} MiB); ratio ${fmt(app.memory / web.memory)} (at most 1.0),` +
  ` ${fmt(app.memory / (web.memory + web.serveMemory))} against Chromium with the service`);
