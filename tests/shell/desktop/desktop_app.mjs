// tessary-desktop under test: a home of its own, WebKitWebDriver driving its window, the
// file-manager stand-in on the test's session bus, and second launches of the program.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, readdirSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Session, until } from "./webdriver.mjs";

export const program = process.env.TESSARY_DESKTOP_BIN;
if (!program) throw new Error("TESSARY_DESKTOP_BIN must name the tessary-desktop program");

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// A stand-in desktop service on the test's session bus (Debian's own Python, which has the
// GObject bindings, python3-gi), recording its calls into `record`.
async function standIn(script, record, env) {
  const child = spawn("/usr/bin/python3", [new URL(script, import.meta.url).pathname, record], {
    env, stdio: ["ignore", "pipe", "inherit"],
  });
  await new Promise((resolve, reject) => {
    child.stdout.once("data", resolve);
    child.once("exit", () => reject(new Error(`${script} did not start`)));
  });
  return child;
}

// The JSON lines recorded so far.
function recorded(file) {
  return existsSync(file) ? readFileSync(file, "utf8").trim().split("\n").map((line) => JSON.parse(line)) : [];
}

export async function startDesktopApp() {
  const root = mkdtempSync(join(tmpdir(), "tessary-desktop-"));
  const home = join(root, "home");
  const saved = join(root, "saved");
  mkdirSync(home);
  mkdirSync(saved);
  const env = { ...process.env, HOME: home, TESSARY_SAVE_DIALOG_ANSWER: saved, ASAN_OPTIONS: "detect_leaks=0" };
  delete env.XDG_CONFIG_HOME;
  delete env.XDG_DATA_HOME;
  const reveals = join(root, "reveals.jsonl");
  const notifications = join(root, "notifications.jsonl");
  const fileManager = await standIn("file_manager_standin.py", reveals, env);
  const notificationServer = await standIn("notifications_standin.py", notifications, env);
  const port = await freePort();
  // The driver copies the app's own output into its log: kept beside the test's home.
  const driverLog = openSync(join(root, "driver.log"), "w");
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", driverLog, driverLog] });
  const server = `http://127.0.0.1:${port}`;
  await until(async () => (await fetch(`${server}/status`)).ok, "WebKitWebDriver");
  const session = await Session.start(server, program);
  const data = join(home, ".local", "share", "tessary");
  const origin = `http://127.0.0.1:${await until(() => readFileSync(join(data, "desktop-port"), "utf8").trim(), "the service's port")}`;
  return {
    root, home, saved, env, session, origin, data,
    documents: join(home, "Documents", "Tessary"),
    // A second start of the program with these arguments; its exit status.
    launch(args, cwd = root) {
      return spawnSync(program, args, { env, cwd, timeout: 30_000 }).status;
    },
    reveals: () => recorded(reveals),
    notifications: () => recorded(notifications),
    outboxLinks() {
      const outbox = join(data, "standin", "outbox");
      if (!existsSync(outbox)) return [];
      return readdirSync(outbox).sort().map((f) => /tessary:\/\/\S+/.exec(readFileSync(join(outbox, f), "utf8"))?.[0]);
    },
    async stop() {
      await session.quit().catch(() => {});
      driver.kill();
      fileManager.kill();
      notificationServer.kill();
    },
  };
}
