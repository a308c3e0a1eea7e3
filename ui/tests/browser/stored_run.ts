// Stores a run for browser tests the way the workspace does: the PDF posted to POST /engine/runs
// with the signed-in person's token, followed to its outcome through the event stream.
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import type { StoredPlanSet } from "../../src/records/stored_plan_set";
import type { Service } from "./service";
import { signIn } from "./sign_in";

// The access token of the session the page keeps.
export async function pageToken(page: Page): Promise<string> {
  const stored = await page.evaluate(() => window.localStorage.getItem("tessary.auth"));
  if (!stored) throw new Error("the page keeps no session");
  return (JSON.parse(stored) as { access_token: string }).access_token;
}

// Runs `pdf` to its outcome; the account's plan sets afterwards, newest first.
export async function storeRun(service: Service, token: string, pdf: Uint8Array, fileName: string): Promise<StoredPlanSet[]> {
  const bearer = { Authorization: `Bearer ${token}` };
  const started = await fetch(`${service.origin}/engine/runs?fileName=${encodeURIComponent(fileName)}`, {
    method: "POST",
    headers: { ...bearer, "Content-Type": "application/pdf" },
    body: pdf as BodyInit,
  });
  if (started.status !== 202) throw new Error(`the run was refused (${started.status}): ${await started.text()}`);
  const { run } = (await started.json()) as { run: string };
  const events = await (await fetch(`${service.origin}/engine/runs/${run}/events`, { headers: bearer })).text();
  if (!/event: outcome\ndata: .*"pending":null/.test(events)) throw new Error(`the run did not deliver: ${events.slice(-400)}`);
  return (await (await fetch(`${service.origin}/engine/sets`, { headers: bearer })).json()) as StoredPlanSet[];
}

export async function examplePdf(service: Service): Promise<Uint8Array> {
  return new Uint8Array(await (await fetch(`${service.origin}/example/Lakeside-LotF.pdf`)).arrayBuffer());
}

// A new person signed in on `page` with a run of the example stored, the workspace shown with it:
// the person's token and their plan sets.
export async function workspaceWithExample(page: Page, service: Service): Promise<{ token: string; sets: StoredPlanSet[] }> {
  await signIn(page, service);
  const token = await pageToken(page);
  const sets = await storeRun(service, token, await examplePdf(service), "Lakeside Lot F.pdf");
  await page.reload();
  await page.getByRole("tab", { name: "Overlay" }).waitFor();
  return { token, sets };
}

// The stored blob with this digest somewhere under the service's data folder.
export function blobPath(folder: string, sha256: string): string | null {
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (name === sha256) return path;
    if (statSync(path).isDirectory()) {
      const found = blobPath(path, sha256);
      if (found) return found;
    }
  }
  return null;
}
