// A small W3C WebDriver client for WebKitWebDriver driving tessary-desktop's own window.
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

export class DriverError extends Error {}

export class Session {
  constructor(server, id) {
    this.server = server;
    this.id = id;
  }

  static async start(server, binary, args = ["--automation"]) {
    const answer = await command(server, "POST", "/session", {
      capabilities: { alwaysMatch: { browserName: "Tessary", "webkitgtk:browserOptions": { binary, args } } },
    });
    return new Session(server, answer.sessionId);
  }

  call(method, path, body) {
    return command(this.server, method, `/session/${this.id}${path}`, body);
  }

  get(url) {
    return this.call("POST", "/url", { url });
  }

  url() {
    return this.call("GET", "/url");
  }

  title() {
    return this.call("GET", "/title");
  }

  script(source, ...args) {
    return this.call("POST", "/execute/sync", { script: source, args });
  }

  // Runs `source` with a callback as its last argument; resolves with what it is called with.
  asyncScript(source, ...args) {
    return this.call("POST", "/execute/async", { script: source, args });
  }

  async find(css) {
    const found = await this.call("POST", "/element", { using: "css selector", value: css });
    return found[ELEMENT];
  }

  async findAll(css) {
    const found = await this.call("POST", "/elements", { using: "css selector", value: css });
    return found.map((element) => element[ELEMENT]);
  }

  click(element) {
    return this.call("POST", `/element/${element}/click`, {});
  }

  type(element, text) {
    return this.call("POST", `/element/${element}/value`, { text });
  }

  text(element) {
    return this.call("GET", `/element/${element}/text`);
  }

  // The window's PNG, taken after two frames so the last change is painted.
  async screenshot() {
    await this.asyncScript("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(done));");
    return Buffer.from(await this.call("GET", "/screenshot"), "base64");
  }

  minimize() {
    return this.call("POST", "/window/minimize", {});
  }

  windowRect() {
    return this.call("GET", "/window/rect");
  }

  quit() {
    return command(this.server, "DELETE", `/session/${this.id}`);
  }
}

async function command(server, method, path, body) {
  const answer = await fetch(server + path, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await answer.json();
  if (!answer.ok) throw new DriverError(`${method} ${path}: ${value?.error}: ${value?.message}`);
  return value;
}

// Polls `probe` until it returns something truthy (errors count as not yet); that value.
export async function until(probe, what, timeoutMs = 30_000) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (e) {
      last = e;
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}${last ? ` (${last.message})` : ""}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
