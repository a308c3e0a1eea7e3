// The real tessary-desktop window, driven through WebKitWebDriver: sign-in by a link handed over
// by a second launch, the example run to delivery, revealing and saving its files, second
// launches, links and PDFs opened with the app, and the command bridge's refusals.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, symlinkSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { program, startDesktopApp } from "./desktop_app.mjs";
import { smallPdf } from "./small_pdf.mjs";
import { until } from "./webdriver.mjs";

const docs = new URL("../../../docs/", import.meta.url).pathname;
const RUN_TIMEOUT_MS = 150_000;

let app;
let session;

// The button whose accessible name or text is `name`.
function button(name) {
  return session.script(
    "return [...document.querySelectorAll('button')].find((b) => b.getAttribute('aria-label') === arguments[0] || b.textContent.trim() === arguments[0]) ?? null;",
    name,
  );
}

async function clickButton(name) {
  const found = await until(() => button(name), `the button ${name}`);
  await session.click(Object.values(found)[0]);
}

// The address the current document was loaded from (the page may rewrite its own address).
function loadedAddress() {
  return session.script("return performance.getEntriesByType('navigation')[0].name;");
}

// Marks the current document; `reloaded()` is true once another document replaced it.
function markDocument() {
  return session.script("window.__sameDocument = true;");
}
async function reloaded() {
  return session.script("return window.__sameDocument !== true && document.readyState === 'complete';");
}

async function bridgeCall(op, args, key) {
  return session.asyncScript(
    `const [op, args, key, done] = arguments;
     const handler = window.webkit?.messageHandlers?.tessary;
     if (!handler) return done({ handler: false });
     const call = key === null ? window.tessaryShell.call(op, args) : handler.postMessage({ op, args, key });
     call.then((value) => done({ value: value ?? null }), (e) => done({ error: String(e?.message ?? e) }));`,
    op, args, key,
  ).catch((e) => {
    throw new Error(`${op} ${JSON.stringify(args)}: ${e.message}`);
  });
}

function accessToken() {
  return session.script("return JSON.parse(localStorage.getItem('tessary.auth')).access_token;");
}

before(async () => {
  app = await startDesktopApp();
  session = app.session;
});

after(async () => {
  await app?.stop();
});

describe("the desktop window", () => {
  test("opens on the sign-in screen, a secure context with the bridge and the window's size", async () => {
    await session.get(`${app.origin}/`);
    await until(() => button("Send my link"), "the sign-in screen");
    assert.equal(await session.title(), "Tessary");
    assert.deepEqual(
      await session.script("return [isSecureContext, typeof window.tessaryShell, typeof crypto.randomUUID];"),
      [true, "object", "function"],
    );
    const rect = await session.windowRect();
    assert.deepEqual([rect.width, rect.height], [1440, 900]);
    writeFileSync(join(docs, "desktop-sign-in.png"), await session.screenshot());
  });

  test("a sign-in link handed to a second launch signs the person in", async () => {
    await session.type(await session.find("input[name=name]"), "Dana Reyes");
    await session.type(await session.find("input[name=organization]"), "Reyes Sitework");
    await session.type(await session.find("input[name=email]"), "dana@example.com");
    await clickButton("Send my link");
    const link = await until(() => app.outboxLinks()[0], "the mailed link");
    assert.match(link, /^tessary:\/\/welcome\?t=[0-9a-f]+&account=/);
    assert.equal(app.launch([link]), 0);
    await until(async () => (await loadedAddress()).startsWith(`${app.origin}/welcome?t=`), "the welcome address");
    await until(() => session.script("return document.querySelector('.app') !== null;"), "the workspace");
  });

  test("the example runs through its stages to delivery", async () => {
    await clickButton("Open Lakeside Lot F");
    await until(() => session.script("return document.querySelector('.run') !== null;"), "the run view");
    await until(() => session.script("return document.querySelector('.files') !== null;"), "the delivered version", RUN_TIMEOUT_MS);
    // The picture: the tour put away, the overlay's first page drawn.
    if (await button("Done")) await clickButton("Done");
    await until(() => session.script("return document.querySelectorAll('.viewer__tile').length > 0;"), "the overlay's tiles");
    await new Promise((resolve) => setTimeout(resolve, 1500));
    writeFileSync(join(docs, "desktop-workspace.png"), await session.screenshot());
  });

  test("a run that ends while the window has focus shows no notification", async () => {
    assert.equal(await session.script("return document.hasFocus();"), true);
    assert.deepEqual(app.notifications(), []);
  });

  test("Reveal deliverables shows the version's folder in the file manager", async () => {
    await clickButton("Reveal deliverables");
    const call = await until(() => app.reveals()[0], "the file manager's ShowItems");
    assert.deepEqual(call, { method: "ShowItems", uris: [pathToFileURL(join(app.documents, "Lakeside Lot F", "v1")).href] });
  });

  test("each deliverable saved through the save dialog has the manifest's SHA-256", async () => {
    const token = await accessToken();
    const sets = await session.asyncScript(
      "fetch('/engine/sets', { headers: { Authorization: 'Bearer ' + arguments[0] } }).then((r) => r.json()).then(arguments[1]);",
      token,
    );
    const set = sets.find((s) => s.name === "Lakeside Lot F") ?? sets[0];
    const version = set.versions[0];
    assert.equal(version.files.length, 5);
    for (const file of version.files) {
      await clickButton(`Save a copy of ${file.name}`);
      const path = join(app.saved, `${set.name} v1 — ${file.name}`);
      const bytes = await until(() => existsSync(path) && readFileSync(path), path);
      assert.equal(createHash("sha256").update(bytes).digest("hex"), file.sha256, file.name);
    }
  });

  test("a second launch without arguments only brings the window forward", async () => {
    await markDocument();
    const before = await session.url();
    assert.equal(app.launch([]), 0);
    assert.equal(await session.url(), before);
    assert.equal(await reloaded(), false);
  });

  test("a link while the window is minimised loads in it, unminimised and focused", async () => {
    await markDocument();
    await session.minimize();
    await until(async () => (await session.script("return document.visibilityState;")) === "hidden", "the minimised window");
    assert.equal(app.launch(["tessary://welcome?from=minimised"]), 0);
    await until(reloaded, "the link's page");
    assert.equal(await loadedAddress(), `${app.origin}/welcome?from=minimised`);
    await until(async () => (await session.script("return document.visibilityState;")) === "visible", "the window shown again");
    await until(() => session.script("return document.hasFocus();"), "the window's focus");
  });

  test("the links of a second launch, each as its edge asks", async () => {
    const cases = [
      { link: "http://127.0.0.1/welcome?t=1", loads: null },
      { link: "tessary:not a url", loads: "/" },
      { link: "tessary://welcome", loads: "/welcome" },
      { link: "TESSARY://welcome?case=capital", loads: "/welcome?case=capital" },
      { link: "tessary://Welcome?t=2", loads: "/" },
      { link: "tessary://other/welcome?t=3#x", loads: "/" },
    ];
    for (const { link, loads } of cases) {
      await markDocument();
      assert.equal(app.launch([link]), 0, link);
      if (loads === null) {
        await new Promise((resolve) => setTimeout(resolve, 1000));
        assert.equal(await reloaded(), false, link);
        continue;
      }
      await until(reloaded, `the page of ${link}`);
      assert.equal(await loadedAddress(), `${app.origin}${loads}`, link);
    }
  });

  test("a PDF opened with the running app starts a run of that file; its end, away from the window, is notified", async () => {
    await session.get(`${app.origin}/`);
    await until(() => session.script("return document.querySelector('.app') !== null;"), "the workspace");
    writeFileSync(join(app.root, "Open With Check.pdf"), smallPdf("OPEN WITH CHECK"));
    assert.equal(app.launch(["Open With Check.pdf"]), 0);
    await until(
      () => session.script("return document.querySelector('.run__title')?.textContent ?? document.querySelector('.rail')?.textContent.includes('Open With Check');"),
      "the run of the opened file",
    );
    await session.minimize();
    const notice = await until(() => app.notifications()[0], "the run's notification", RUN_TIMEOUT_MS);
    assert.equal(notice.summary, "Tessary");
    assert.match(notice.body, /^.+ is ready — 1 sheet, \d+ conflicts?$/);
    assert.equal(app.launch([]), 0);
    await until(() => session.script("return document.querySelector('.run') === null && document.hasFocus();"), "the run's end");
  });
});

describe("the command bridge", () => {
  let foreign;
  let foreignOrigin;

  before(async () => {
    // A second local server: a page of another origin, and one framing the app's own page.
    foreign = createServer((request, response) => {
      response.setHeader("Content-Type", "text/html");
      if (request.url.startsWith("/framing")) response.end(`<iframe src="${app.origin}/"></iframe>`);
      else response.end("<p>another site</p>");
    });
    await new Promise((resolve) => foreign.listen(0, "127.0.0.1", resolve));
    foreignOrigin = `http://127.0.0.1:${foreign.address().port}`;
    await session.get(`${app.origin}/`);
  });

  after(() => foreign?.close());

  const everyCommand = [
    ["deliverables_dir", {}],
    ["make_folder", { path: "/tmp/tessary-bridge-made" }],
    ["write_file", { path: "/tmp/tessary-bridge-written", base64: "AQ==" }],
    ["save_dialog", { name: "x.pdf" }],
    ["reveal", { path: "/tmp" }],
    ["open_url", { url: "https://example.com/" }],
    ["take_opened_file", {}],
  ];

  // Every command from the current page, with a guessed key: all refused.
  async function everyCommandRefused(where) {
    assert.equal(await session.script("return typeof window.tessaryShell;"), "undefined", where);
    for (const [op, args] of everyCommand) {
      const answer = await bridgeCall(op, args, "guessed");
      assert.ok(!("value" in answer), `${where}: ${op} answered ${JSON.stringify(answer)}`);
    }
  }

  test("answers nothing to a page of another origin: a second local server, a local file", async () => {
    await session.get(`${foreignOrigin}/`);
    await everyCommandRefused("another local server");
    const file = join(app.root, "local.html");
    writeFileSync(file, "<p>a local file</p>");
    await session.get(pathToFileURL(file).href);
    await everyCommandRefused("a local file");
    assert.equal(existsSync("/tmp/tessary-bridge-written"), false);
  });

  test("answers nothing to a frame of another origin inside the app's page, or to its own page framed elsewhere", async () => {
    await session.get(`${app.origin}/`);
    const fromForeignFrame = await session.asyncScript(
      `const [src, done] = arguments;
       addEventListener('message', (e) => done(e.data), { once: true });
       const frame = document.createElement('iframe');
       frame.src = src;
       document.body.append(frame);`,
      `data:text/html,<script>
        const h = window.webkit?.messageHandlers?.tessary;
        const tell = (v) => parent.postMessage(v, '*');
        if (!h) tell('no handler');
        else h.postMessage({ op: 'deliverables_dir', args: {}, key: '' }).then((v) => tell('answered ' + v), (e) => tell('refused'));
      </script>`,
    );
    assert.ok(fromForeignFrame === "refused" || fromForeignFrame === "no handler", fromForeignFrame);
    await session.get(`${foreignOrigin}/framing`);
    await session.call("POST", "/frame", { id: 0 });
    await until(() => session.script("return document.readyState === 'complete';"), "the framed page");
    await everyCommandRefused("the app's page framed by another origin");
    await session.call("POST", "/frame", { id: null });
  });

  test("refuses writes and folders outside its scope, unknown commands and other URL schemes", async () => {
    await session.get(`${app.origin}/`);
    await until(() => session.script("return typeof window.tessaryShell === 'object';"), "the bridge");
    const root = (await bridgeCall("deliverables_dir", {}, null)).value;
    assert.equal(root, app.documents);
    mkdirSync(join(app.home, "elsewhere"));
    symlinkSync(join(app.home, "elsewhere"), join(root, "link-out"));
    const base64 = Buffer.from("test").toString("base64");
    const refused = [
      ["write_file", { path: join(app.home, ".bashrc"), base64 }],
      ["write_file", { path: join(root, "..", "escape.txt"), base64 }],
      ["write_file", { path: join(root, "link-out", "escape.txt"), base64 }],
      ["write_file", { path: "relative.txt", base64 }],
      ["write_file", { path: root, base64 }],
      ["write_file", { path: join(root, "not-text.txt"), base64: [1, 2] }],
      ["make_folder", { path: join(app.home, "outside") }],
      ["make_folder", { path: join(root, "..", "..", "up") }],
      ["reveal", { path: app.home }],
      ["open_url", { url: "file:///etc/passwd" }],
      ["open_url", { url: "javascript:alert(1)" }],
      ["run_program", { path: "/bin/sh" }],
      ["", {}],
    ];
    for (const [op, args] of refused) {
      const answer = await bridgeCall(op, args, null);
      assert.deepEqual(answer, { error: "Refused." }, `${op} ${JSON.stringify(args)}`);
    }
    assert.equal(existsSync(join(app.home, ".bashrc")), false);
    assert.equal(existsSync(join(app.home, "elsewhere", "escape.txt")), false);
    assert.equal(existsSync(join(app.home, "outside")), false);

    // Inside the root: a version's folder and its files, as the interface writes them.
    const folder = await session.asyncScript(
      `const done = arguments[0];
       const call = window.tessaryShell.call;
       (async () => {
         const folder = (await call('deliverables_dir')) + '/Lot 7 North South Phase 2/v1';
         await call('make_folder', { path: folder });
         await call('write_file', { path: folder + '/Summary.pdf', base64: btoa('%PDF') });
         await call('write_file', { path: folder + '/Summary.pdf', base64: btoa('%P') });
         return folder;
       })().then(done, (e) => done('failed: ' + e.message));`,
    );
    assert.equal(readFileSync(join(folder, "Summary.pdf"), "latin1"), "%P");
  });
});

describe("a start that cannot succeed", () => {
  test("says so in one line on stderr and ends with status 1", () => {
    const blocker = join(app.root, "not-a-folder");
    writeFileSync(blocker, "");
    // Without a session bus every start is a first instance, so each meets its own failure.
    const alone = { ...app.env, DBUS_SESSION_BUS_ADDRESS: "disabled:" };
    const cases = [
      { why: "no display", env: { ...alone, DISPLAY: "", WAYLAND_DISPLAY: "" } },
      { why: "no data folder", env: { ...alone, HOME: join(blocker, "home") } },
    ];
    for (const { why, env } of cases) {
      const answer = spawnSync(program, [], { env, encoding: "utf8", timeout: 30_000 });
      assert.equal(answer.status, 1, why);
      assert.match(answer.stderr, /^error while running the Verdane shell/m, why);
    }
  });
});
