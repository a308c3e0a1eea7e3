import { afterEach, describe, expect, test, vi } from "vitest";

const CONFIG = { supabaseUrl: "http://127.0.0.1:9/", anonKey: "public-key" };

afterEach(() => {
  vi.unstubAllGlobals();
  vi.resetModules();
});

describe("getClient", () => {
  test("asks for the configuration on every attempt until one succeeds, then keeps the client", async () => {
    const answers: (() => Promise<Response>)[] = [
      () => Promise.reject(new TypeError("Failed to fetch")),
      () => Promise.resolve(new Response("down", { status: 503 })),
      () => Promise.resolve(new Response("<html>", { status: 200 })),
      () => Promise.resolve(Response.json({ supabaseUrl: "", anonKey: "k" })),
      () => Promise.resolve(Response.json(CONFIG)),
    ];
    const fetchMock = vi.fn((_input: RequestInfo | URL) => {
      const next = answers.shift();
      if (!next) throw new Error("asked for the configuration again");
      return next();
    });
    vi.stubGlobal("fetch", fetchMock);
    // The client builds a realtime channel it never opens; Node 20 has no WebSocket of its own.
    vi.stubGlobal("WebSocket", class {});
    const { getClient } = await import("../../src/backend/auth_client");

    for (let attempt = 0; attempt < 4; attempt++) {
      await expect(getClient()).rejects.toThrow(
        "Can't reach Verdane right now. Check the connection and try again.",
      );
    }
    const client = await getClient();
    expect(await getClient()).toBe(client);
    expect(fetchMock.mock.calls.map(([address]) => String(address))).toEqual(Array(5).fill("/api/config"));
  });
});
