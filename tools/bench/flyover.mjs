// Saving the walk's video, on the stored example run, in Chromium drawing WebGL in software:
// - saving both cuts against the slower of drawing the same frames alone and encoding the same
//   frames alone (sent to the service's recordings), all in one browser run; goal ≤ 1.3, i.e.
//   drawing, moving and encoding overlap;
// - the service's memory while recordings run, for a short and a long walk (frames sent from here
//   as fast as it takes them); goal: under 300 MB more than before, whatever the length.
// The browser runs with no automation client attached (one slows large request bodies many times
// over): the bench page (ui/bench/) comes from Vite's development server, which passes /engine/
// to the service, and posts its figures back.
// Usage: node tools/bench/flyover.mjs [TESSARY] [WALK SECONDS]
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serveTessary, signInLink } from "./bench_service.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const ui = join(root, "ui");
const fromUi = createRequire(join(ui, "package.json"));
const { createServer } = await import(fromUi.resolve("vite"));

const tessary = resolve(process.argv[2] ?? join(root, "build/release/cli/tessary"));
const walkSeconds = Number(process.argv[3] ?? 2);
const work = mkdtempSync(join(tmpdir(), "tessary-bench-flyover-"));
const env = { ...process.env, HOME: join(work, "home"), XDG_CONFIG_HOME: "", XDG_DATA_HOME: "" };
const mib = (bytes) => (bytes / 1048576).toFixed(0);

function residentBytes(pid) {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  return Number(/VmRSS:\s+(\d+) kB/.exec(status)?.[1] ?? 0) * 1024;
}

// The highest resident size of the service while `work` runs, sampled every 100 ms.
async function peakWhile(pid, work) {
  let peak = residentBytes(pid);
  const sampler = setInterval(() => {
    peak = Math.max(peak, residentBytes(pid));
  }, 100);
  try {
    await work();
  } finally {
    clearInterval(sampler);
  }
  return Math.max(peak, residentBytes(pid));
}

async function signedInToken(origin) {
  const link = new URL(await signInLink(origin, work, "flyover@example.com"));
  const verified = await fetch(`${origin}/auth/v1/verify`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ token_hash: link.searchParams.get("t"), type: "magiclink", gotrue_meta_security: {} }),
  });
  if (!verified.ok) throw new Error("the sign-in link was refused");
  const token = (await verified.json()).access_token;
  const accepted = await fetch(`${origin}/api/accept`, {
    method: "POST",
    headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
    body: JSON.stringify({ account_id: link.searchParams.get("account") }),
  });
  if (!accepted.ok) throw new Error("the workspace was refused");
  return token;
}

async function storeExample(origin, token) {
  const bearer = { Authorization: `Bearer ${token}` };
  const started = await fetch(`${origin}/engine/runs?fileName=Lakeside%20Lot%20F.pdf`, {
    method: "POST",
    headers: { ...bearer, "Content-Type": "application/pdf" },
    body: readFileSync(join(root, "assets/example/Lakeside-LotF.pdf")),
  });
  const { run } = await started.json();
  await (await fetch(`${origin}/engine/runs/${run}/events`, { headers: bearer })).text();
}

// A recording of `frames` 1080p frames sent from here, each a moving gradient so the encoder works.
async function recordFromHere(origin, token, frames) {
  const bearer = { Authorization: `Bearer ${token}` };
  const width = 1920;
  const height = 1080;
  const opened = await fetch(`${origin}/engine/encodings`, {
    method: "POST",
    headers: { ...bearer, "Content-Type": "application/json" },
    body: JSON.stringify({ width, height, frames }),
  });
  const { recording } = await opened.json();
  const frame = new Uint8Array((width * height * 3) / 2).fill(128);
  for (let i = 0; i < frames; i++) {
    for (let y = 0; y < height; y++) frame.fill((y + 4 * i) & 255, y * width, y * width + width);
    const sent = await fetch(`${origin}/engine/encodings/${recording}/frames?from=${i}`, { method: "POST", headers: bearer, body: frame });
    if (!sent.ok) throw new Error((await sent.json()).message);
  }
  const video = await fetch(`${origin}/engine/encodings/${recording}/video`, { method: "POST", headers: bearer });
  return (await video.arrayBuffer()).byteLength;
}

const service = await serveTessary(tessary, work, env);
let chromium = null;
let vite = null;
try {
  const token = await signedInToken(service.origin);
  await storeExample(service.origin, token);

  let answer;
  const figures = new Promise((done) => {
    answer = done;
  });
  vite = await createServer({
    root: ui,
    configFile: join(ui, "vite.config.ts"),
    logLevel: "error",
    server: {
      port: 0,
      host: "127.0.0.1",
      proxy: { "/engine": { target: service.origin, changeOrigin: true, headers: { origin: service.origin } } },
    },
    plugins: [
      {
        name: "bench-result",
        configureServer(server) {
          server.middlewares.use("/bench-result", (req, res) => {
            let body = "";
            req.on("data", (chunk) => (body += chunk));
            req.on("end", () => {
              res.end();
              answer(JSON.parse(body));
            });
          });
        },
      },
    ],
  });
  await vite.listen();
  const page = `${vite.resolvedUrls.local[0]}bench/flyover_bench.html#token=${encodeURIComponent(token)}&seconds=${walkSeconds}`;
  const before = residentBytes(service.child.pid);
  let result;
  const browserPeak = await peakWhile(service.child.pid, async () => {
    chromium = spawn(process.env.CHROMIUM_BIN ?? "/usr/bin/chromium", ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--enable-unsafe-swiftshader", page], {
      stdio: "ignore",
    });
    result = await figures;
  });
  if (result.error) throw new Error(result.error);
  const slower = Math.max(result.draw, result.encode);
  console.log(`walk of ${walkSeconds} s: ${result.frames} frames in both cuts, ${(result.bytes / 1e6).toFixed(1)} MB of video`);
  console.log(`drawing alone ${(result.draw / 1000).toFixed(1)} s · encoding alone ${(result.encode / 1000).toFixed(1)} s · saving ${(result.save / 1000).toFixed(1)} s`);
  console.log(`saving ÷ the slower of drawing and encoding alone: ${(result.save / slower).toFixed(2)} (goal ≤ 1.3)`);
  console.log(`service while the browser rounds ran: ${mib(before)} MiB before, peak ${mib(browserPeak)} MiB (+${mib(browserPeak - before)} MiB)`);
  for (const frames of [150, 900]) {
    const start = residentBytes(service.child.pid);
    let bytes = 0;
    const peak = await peakWhile(service.child.pid, async () => {
      bytes = await recordFromHere(service.origin, token, frames);
    });
    console.log(`a recording of ${frames} 1080p frames (${(bytes / 1e6).toFixed(1)} MB): service peak +${mib(peak - start)} MiB over ${mib(start)} MiB (goal < 300 MiB)`);
  }
} finally {
  chromium?.kill("SIGTERM");
  await vite?.close();
  service.child.kill("SIGTERM");
  rmSync(work, { recursive: true, force: true });
}
