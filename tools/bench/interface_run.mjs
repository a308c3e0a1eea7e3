// A run through the interface against `tessary run` of the same file, side by side: the
// interface's time runs from the click on "Open Lakeside Lot F" to the delivered version on
// screen (fetching the example, uploading it, the run and its stage stream, reloading the list).
// Usage: node tools/bench/interface_run.mjs TESSARY [PLAN.pdf] [ROUNDS]
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serveTessary, signInLink } from "./bench_service.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const { chromium } = createRequire(join(root, "ui", "package.json"))("playwright-core");

const [tessary, givenPlan, roundsArg] = process.argv.slice(2);
const planArg = givenPlan === "" ? undefined : givenPlan;
if (!tessary) {
  console.error("usage: node tools/bench/interface_run.mjs TESSARY [PLAN.pdf] [ROUNDS]");
  process.exit(2);
}
const plan = resolve(planArg ?? join(root, "assets/example/Lakeside-LotF.pdf"));
const rounds = Number(roundsArg ?? 2);
const work = mkdtempSync(join(tmpdir(), "tessary-bench-ui-"));
const env = { ...process.env, HOME: join(work, "home"), XDG_CONFIG_HOME: "", XDG_DATA_HOME: "" };

function cliRun(round) {
  const started = performance.now();
  const result = spawnSync(tessary, ["run", plan, "--out", join(work, `cli-${round}`)], { env, stdio: "ignore" });
  if (result.status !== 0) throw new Error("tessary run failed");
  return performance.now() - started;
}

// One run through the interface: the example button on first use, else the file picker.
async function interfaceRun(page, origin, viaExample) {
  await page.goto(origin + "/");
  // The list has been read once the first entry or the empty state shows.
  await page.locator(".rail__pick, .empty__target").first().waitFor();
  const before = await page.locator(".rail__pick").count();
  let started;
  if (viaExample) {
    started = performance.now();
    await page.getByRole("button", { name: "Open Lakeside Lot F" }).click();
  } else {
    const chooser = page.waitForEvent("filechooser");
    await page.locator(before === 0 ? ".empty__target" : ".bar__wide.button--primary").click();
    const picked = await chooser;
    started = performance.now();
    await picked.setFiles(plan);
  }
  // Delivered: the new plan set is listed and its version shown.
  await page.locator(".rail__pick").nth(before).waitFor({ timeout: 0 });
  await page.locator(".results").waitFor({ timeout: 0 });
  return performance.now() - started;
}

const { child, origin } = await serveTessary(tessary, work, env);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_BIN ?? "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
});
try {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.goto(await signInLink(origin, work, "bench@example.com"));
  await page.locator(".app").first().waitFor();
  const cli = [];
  const ui = [];
  for (let round = 0; round < rounds; ++round) {
    cli.push(cliRun(round));
    // The example button shows on first use only; later runs pick the file.
    ui.push(await interfaceRun(page, origin, round === 0 && !planArg));
  }
  const best = (list) => Math.min(...list);
  console.log(`plan set               ${plan}`);
  console.log(`tessary run            ${cli.map((ms) => (ms / 1000).toFixed(2)).join(" s, ")} s`);
  console.log(`through the interface ${ui.map((ms) => (ms / 1000).toFixed(2)).join(" s, ")} s`);
  console.log(`ratio (best of ${rounds})     ${(best(ui) / best(cli)).toFixed(3)} (goal ≤ 1.05)`);
} finally {
  child.kill("SIGTERM");
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
