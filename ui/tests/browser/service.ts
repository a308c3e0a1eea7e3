// A real `tessary serve` for browser tests: its own data folder and home (so stored runs and the
// deliverables folder stay inside the test), its origin, and the sign-in links it mails.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export interface Service {
  origin: string;
  data: string;
  home: string;
  stop(): Promise<void>;
  // The sign-in link of the newest message in the stand-in's outbox.
  newestSignInLink(): string;
}

export function tessaryProgram(): string {
  const program = process.env.TESSARY_BIN;
  if (!program) throw new Error("TESSARY_BIN must name the tessary program");
  return program;
}

export async function startService(extraArgs: string[] = [], port = 0): Promise<Service> {
  const root = mkdtempSync(join(tmpdir(), "tessary-ui-"));
  const data = join(root, "data");
  const home = join(root, "home");
  const child: ChildProcess = spawn(
    tessaryProgram(),
    ["serve", "--port", String(port), "--data", data, ...extraArgs],
    {
      stdio: ["ignore", "pipe", "inherit"],
      env: { ...process.env, HOME: home, XDG_CONFIG_HOME: "", XDG_DATA_HOME: "" },
    },
  );
  const origin = await new Promise<string>((resolve, reject) => {
    let seen = "";
    child.stdout?.on("data", (chunk: Buffer) => {
      seen += chunk.toString();
      const found = /http:\/\/127\.0\.0\.1:(\d+)/.exec(seen);
      if (found) resolve(found[0]);
    });
    child.on("exit", () => reject(new Error("tessary serve ended before serving")));
  });
  const ended = new Promise<void>((resolve) => child.on("exit", () => resolve()));
  return {
    origin,
    data,
    home,
    async stop() {
      child.kill("SIGTERM");
      await ended;
      rmSync(root, { recursive: true, force: true });
    },
    newestSignInLink() {
      const outbox = join(data, "standin", "outbox");
      const mails = readdirSync(outbox).filter((f) => f.endsWith(".eml")).sort();
      const newest = mails[mails.length - 1];
      if (!newest) throw new Error("the outbox is empty");
      const text = readFileSync(join(outbox, newest), "utf8");
      const link = /http:\/\/\S+\/welcome\?\S+/.exec(text);
      if (!link) throw new Error("no sign-in link in the newest message");
      return link[0];
    },
  };
}
