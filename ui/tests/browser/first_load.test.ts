// What a first visit costs and shows: the JavaScript and CSS the page loads (gzip, fonts aside),
// sent as the build compressed them and cached by their hashed names, and pictures of the
// sign-in screen at desktop and phone widths, kept in docs/.
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { describe, expect, test } from "vitest";
import { expectAccessible } from "./accessibility";
import { serviceAndBrowser } from "./harness";

const BUDGET_BYTES = 250 * 1000;
const DOCS = join(import.meta.dirname, "..", "..", "..", "docs");

const running = serviceAndBrowser();

describe("first load", () => {
  test(`the JavaScript and CSS of a first visit are at most ${BUDGET_BYTES / 1000} KB gzip`, async () => {
    const context = await running.browser.newContext();
    const page = await context.newPage();
    const loaded: { url: string; body: Promise<Buffer>; headers: Promise<Record<string, string>> }[] = [];
    let pageHeaders: Record<string, string> = {};
    const elsewhere: string[] = [];
    page.on("request", (request) => {
      if (!request.url().startsWith(running.service.origin + "/")) elsewhere.push(request.url());
    });
    page.on("response", (response) => {
      const kind = response.request().resourceType();
      if (kind === "script" || kind === "stylesheet") loaded.push({ url: response.url(), body: response.body(), headers: response.allHeaders() });
      if (kind === "document") void response.allHeaders().then((headers) => (pageHeaders = headers));
    });
    await page.goto(running.service.origin + "/", { waitUntil: "networkidle" });
    await page.getByRole("button", { name: "Send my link" }).waitFor();
    let total = 0;
    for (const file of loaded) {
      const gzipped = gzipSync(await file.body, { level: 9 }).length;
      total += gzipped;
      console.info(`${new URL(file.url).pathname}: ${(gzipped / 1000).toFixed(1)} KB gzip`);
    }
    console.info(`first load: ${(total / 1000).toFixed(1)} KB gzip of JavaScript and CSS (budget ${BUDGET_BYTES / 1000} KB)`);
    expect(loaded.length).toBeGreaterThan(0);
    // Fonts and everything else come from the service's own origin, never from elsewhere.
    expect(elsewhere).toEqual([]);
    expect(total).toBeLessThanOrEqual(BUDGET_BYTES);
    // The build's brotli copies, kept for a year by their hashed names; the page itself is
    // compressed too and asked after on every visit.
    for (const file of loaded) {
      const headers = await file.headers;
      expect(headers["content-encoding"], file.url).toBe("br");
      expect(headers["cache-control"], file.url).toBe("public, max-age=31536000, immutable");
    }
    expect(pageHeaders["content-encoding"]).toBe("br");
    expect(pageHeaders["cache-control"]).toBe("no-cache");
    await context.close();
  });

  test.each([
    [1440, 900],
    [390, 844],
  ])("the sign-in screen at %i px", async (width, height) => {
    const context = await running.browser.newContext({ viewport: { width, height }, deviceScaleFactor: width < 500 ? 2 : 1 });
    const page = await context.newPage();
    await page.goto(running.service.origin + "/");
    await page.getByRole("button", { name: "Send my link" }).waitFor();
    await page.evaluate(() => document.fonts.ready);
    expect(await page.evaluate(() => document.fonts.check('600 20px "IBM Plex Sans"'))).toBe(true);
    const column = await page.locator(".signin__column").boundingBox();
    expect(column?.width).toBeLessThanOrEqual(440);
    expect(column?.y).toBe(40);
    // Nothing runs off the side at phone width.
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(width);
    await expectAccessible(page);
    await page.screenshot({ path: join(DOCS, `ui-signin-${width}.png`), fullPage: true });
    await context.close();
  });
});
