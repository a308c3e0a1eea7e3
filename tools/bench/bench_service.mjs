// What the browser benchmarks share: a `tessary serve` of their own and a signed-up person.
import { spawn } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

// Starts `tessary serve` on a free port with its data under `work`; resolves once it serves.
export function serveTessary(tessary, work, env) {
  const child = spawn(tessary, ["serve", "--port", "0", "--data", join(work, "data")], { env, stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((done, fail) => {
    let seen = "";
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      const origin = /http:\/\/127\.0\.0\.1:\d+/.exec(seen);
      if (origin) done({ child, origin: origin[0] });
    });
    child.on("exit", () => fail(new Error("tessary serve ended before serving")));
  });
}

// Signs `email` up with the stand-in and returns the sign-in link it mailed.
export async function signInLink(origin, work, email) {
  const answer = await fetch(`${origin}/api/start`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ name: "Bench", org_name: "", email, seat_band: "1-2", ref: null }),
  });
  if (!answer.ok) throw new Error("the sign-up request was refused");
  const outbox = join(work, "data", "standin", "outbox");
  const mail = readdirSync(outbox).filter((f) => f.endsWith(".eml")).sort().pop();
  const link = /http:\/\/\S+\/welcome\?\S+/.exec(readFileSync(join(outbox, mail), "utf8"));
  if (!link) throw new Error("no sign-in link was mailed");
  return link[0];
}
