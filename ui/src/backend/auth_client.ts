// The authentication client, made from the configuration the web API hands out. The
// configuration is asked for again on every attempt until one succeeds; the client made from it
// is then kept for the life of the page.
import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { webApiBase } from "../app/host";
import { preferenceStore } from "../app/web_storage";
import { CANT_REACH } from "./messages";

export const SESSION_KEY = "tessary.auth";

export class BackendUnreachable extends Error {
  constructor() {
    super(CANT_REACH);
    this.name = "BackendUnreachable";
  }
}

interface ClientConfig {
  supabaseUrl: string;
  anonKey: string;
}

let client: SupabaseClient | undefined;

export async function getClient(): Promise<SupabaseClient> {
  if (client) return client;
  const config = await fetchConfig();
  client ??= createClient(config.supabaseUrl, config.anonKey, {
    auth: {
      storageKey: SESSION_KEY,
      storage: preferenceStore,
      persistSession: true,
      autoRefreshToken: true,
      // Sign-in links are read only by verifyLink, never by the client on its own.
      detectSessionInUrl: false,
    },
  });
  return client;
}

async function fetchConfig(): Promise<ClientConfig> {
  let answer: Response;
  try {
    answer = await fetch(`${webApiBase()}/api/config`);
  } catch {
    throw new BackendUnreachable();
  }
  if (!answer.ok) throw new BackendUnreachable();
  const body: unknown = await answer.json().catch(() => null);
  if (!isClientConfig(body)) throw new BackendUnreachable();
  return body;
}

function isClientConfig(body: unknown): body is ClientConfig {
  if (typeof body !== "object" || body === null) return false;
  const { supabaseUrl, anonKey } = body as Record<string, unknown>;
  return typeof supabaseUrl === "string" && supabaseUrl !== "" && typeof anonKey === "string" && anonKey !== "";
}
