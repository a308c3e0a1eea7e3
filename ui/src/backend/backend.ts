// Requests to the product's web API and the authentication service.
import { isAuthRetryableFetchError, type Session } from "@supabase/supabase-js";
import { webApiBase } from "../app/host";
import { getClient } from "./auth_client";
import { linkParameters } from "./link_parameters";
import { LINK_USED, NOT_THE_LINK, WORKSPACE_REFUSED } from "./messages";

export type SeatBand = "1-2" | "3+";

export interface SignUpRequest {
  name: string;
  org_name: string;
  email: string;
  seat_band: SeatBand;
  ref: string | null;
}

export type Verification = { ok: true } | { ok: false; message: string };

// The session cannot be read (as opposed to: there is none).
export class SessionUnreadable extends Error {
  constructor() {
    super("The stored sign-in could not be read.");
    this.name = "SessionUnreadable";
  }
}

export async function currentSession(): Promise<Session | null> {
  const client = await getClient();
  const { data, error } = await client.auth.getSession();
  if (error) throw new SessionUnreadable();
  return data.session;
}

// POST of a JSON body, with the session's bearer token when there is one. Rejects only when no
// answer came back.
export async function authenticatedPost(path: string, body: unknown): Promise<Response> {
  const headers: Record<string, string> = { "Content-Type": "application/json" };
  const session = await currentSession().catch(() => null);
  if (session?.access_token) headers.Authorization = `Bearer ${session.access_token}`;
  return fetch(`${webApiBase()}${path}`, { method: "POST", headers, body: JSON.stringify(body) });
}

// Asks the web API to mail a sign-in link. Rejects when no answer came back.
export async function requestLink(request: SignUpRequest): Promise<boolean> {
  const answer = await fetch(`${webApiBase()}/api/start`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(request),
  });
  const reply = await readJson(answer);
  return answer.ok && reply.ok === true;
}

// Verifies a sign-in link (pasted text or the page's query) and joins its account. Rejects when
// a request got no answer at all, so the caller can tell "offline" from "not ok".
export async function verifyLink(text: string): Promise<Verification> {
  const parameters = linkParameters(text);
  const tokenHash = parameters.get("t");
  if (tokenHash === null) return { ok: false, message: NOT_THE_LINK };
  const client = await getClient();
  const { error } = await client.auth.verifyOtp({ token_hash: tokenHash, type: "magiclink" });
  if (error) {
    if (isAuthRetryableFetchError(error)) throw error;
    return { ok: false, message: LINK_USED };
  }
  const answer = await authenticatedPost("/api/accept", { account_id: parameters.get("account") });
  return answer.ok ? { ok: true } : { ok: false, message: WORKSPACE_REFUSED };
}

export async function signOut(): Promise<void> {
  const client = await getClient();
  await client.auth.signOut();
}

// The answer's JSON object; an unreadable body counts as empty.
async function readJson(answer: Response): Promise<Record<string, unknown>> {
  try {
    const body: unknown = await answer.json();
    return typeof body === "object" && body !== null && !Array.isArray(body)
      ? (body as Record<string, unknown>)
      : {};
  } catch {
    return {};
  }
}
