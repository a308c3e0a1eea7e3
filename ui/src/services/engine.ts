// Typed calls to the service's /engine/ routes, each with the signed-in person's token.
import type { Comparison } from "../records/comparison";
import type { DeliveryAnswer, RunOutcome, RunStage } from "../records/run_stage";
import type { StoredPlanSet } from "../records/stored_plan_set";
import { readServerEvents } from "./server_events";

export type AccessToken = () => Promise<string>;

// A failure the person reads: one plain sentence of ours or of the service, with the service's
// HTTP status when it answered (0 otherwise).
export class EngineError extends Error {
  constructor(
    message: string,
    readonly status = 0,
  ) {
    super(message);
  }
}

const unreachable = "Tessary on this computer could not be reached. Try again in a moment.";

// The session's token; its failure is start-up's own plain sentence.
async function bearer(token: AccessToken): Promise<string> {
  try {
    return `Bearer ${await token()}`;
  } catch (e) {
    throw new EngineError(e instanceof Error ? e.message : "Your sign-in has ended. Reload the page to sign in again.");
  }
}

export async function request(token: AccessToken, path: string, init: RequestInit = {}): Promise<Response> {
  const headers = new Headers(init.headers);
  headers.set("Authorization", await bearer(token));
  let response: Response;
  try {
    response = await fetch(path, { ...init, headers });
  } catch {
    throw new EngineError(unreachable);
  }
  if (!response.ok) throw new EngineError(await serviceSentence(response), response.status);
  return response;
}

async function serviceSentence(response: Response): Promise<string> {
  try {
    const body: unknown = await response.json();
    if (body && typeof body === "object" && "message" in body && typeof body.message === "string")
      return body.message;
  } catch {
    // An answer without our sentence falls through to the general one.
  }
  return "Tessary on this computer could not do that. Try again.";
}

export async function listPlanSets(token: AccessToken): Promise<StoredPlanSet[]> {
  const response = await request(token, "/engine/sets");
  return (await response.json()) as StoredPlanSet[];
}

export async function getFile(token: AccessToken, key: string): Promise<Uint8Array | null> {
  const headers = new Headers({ Authorization: await bearer(token) });
  let response: Response;
  try {
    response = await fetch(`/engine/files/${key}`, { headers });
  } catch {
    throw new EngineError(unreachable);
  }
  if (response.status === 404) return null;
  if (!response.ok) throw new EngineError(await serviceSentence(response));
  return new Uint8Array(await response.arrayBuffer());
}

// What changed from version `older` to version `newer` of one of the account's plan sets.
export async function compareVersions(
  token: AccessToken,
  planSetId: string,
  older: number,
  newer: number,
  signal?: AbortSignal,
): Promise<Comparison> {
  const path = `/engine/compare/${encodeURIComponent(planSetId)}/v${older}/v${newer}`;
  const response = await request(token, path, signal ? { signal } : {});
  return (await response.json()) as Comparison;
}

// Uploads the plan set and starts its run; the run's id.
export async function startRun(token: AccessToken, file: File): Promise<string> {
  const response = await request(token, `/engine/runs?fileName=${encodeURIComponent(file.name)}`, {
    method: "POST",
    headers: { "Content-Type": "application/pdf" },
    body: file,
  });
  const started = (await response.json()) as { run: string };
  return started.run;
}

// The account's run in progress, as a page opened or reloaded while it runs follows it.
export interface RunInProgress {
  run: string;
  fileName: string;
  elapsedMs: number;
}

export async function currentRun(token: AccessToken): Promise<RunInProgress | null> {
  const response = await request(token, "/engine/runs/current");
  const body = (await response.json()) as { run: string | null; fileName?: string; elapsedMs?: number };
  if (body.run === null) return null;
  return { run: body.run, fileName: body.fileName ?? "", elapsedMs: body.elapsedMs ?? 0 };
}

// A finished run whose delivery was not recorded, held by the service (across its restarts)
// until a retry records it.
export interface HeldDelivery {
  id: string;
  name: string;
  fileName: string;
  n: number;
  answer: DeliveryAnswer;
}

export async function listHeldDeliveries(token: AccessToken): Promise<HeldDelivery[]> {
  const response = await request(token, "/engine/pending");
  return (await response.json()) as HeldDelivery[];
}

// Records a held delivery again; the id of the run whose events tell the outcome.
export async function retryDelivery(token: AccessToken, pendingId: string): Promise<string> {
  const response = await request(token, `/engine/pending/${encodeURIComponent(pendingId)}/retry`, {
    method: "POST",
  });
  const started = (await response.json()) as { run: string };
  return started.run;
}

// Follows a run's stages to its outcome; fails with the run's own message.
export async function followRun(
  token: AccessToken,
  runId: string,
  onStage?: (stage: RunStage) => void,
): Promise<RunOutcome> {
  const response = await request(token, `/engine/runs/${encodeURIComponent(runId)}/events`);
  if (!response.body) throw new EngineError(unreachable);
  try {
    for await (const { event, data } of readServerEvents(response.body)) {
      if (event === "stage") onStage?.(JSON.parse(data) as RunStage);
      else if (event === "outcome") return JSON.parse(data) as RunOutcome;
      else if (event === "failure") throw new EngineError((JSON.parse(data) as { message: string }).message);
    }
  } catch (e) {
    if (e instanceof EngineError) throw e;
    throw new EngineError("The run's progress could not be followed. Reload to see whether it was delivered.");
  }
  throw new EngineError("The run ended without an answer. Reload to see whether it was delivered.");
}
