// Start-up while the services are down: the offline screen, and "Try again" once they are back.
import { readFileSync } from "node:fs";
import { extname, join } from "node:path";
import { describe, expect, test } from "vitest";
import type { Page } from "playwright-core";
import { expectAccessible } from "./accessibility";
import { serviceAndBrowser } from "./harness";
import { signIn, workspaceShown } from "./sign_in";

const BUILT = join(import.meta.dirname, "..", "..", "dist");
const TYPES: Record<string, string> = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

const running = serviceAndBrowser();

// While the service is stopped the browser still has the page itself (as an installed app
// would): its built files are handed out here, and every request to the services fails.
async function keepPageWhileDown(page: Page): Promise<void> {
  await page.route(
    (url) => !url.pathname.startsWith("/api/") && !url.pathname.startsWith("/auth/"),
    (route) => {
      const path = new URL(route.request().url()).pathname;
      const file = extname(path) === "" ? "index.html" : path.slice(1);
      return route.fulfill({
        status: 200,
        contentType: TYPES[extname(file)] ?? "application/octet-stream",
        body: readFileSync(join(BUILT, file)),
      });
    },
  );
}

describe("offline", () => {
  test("services down: the offline screen; Try again after they return opens the workspace", async () => {
    const context = await running.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await signIn(page, running.service);

    await running.service.halt();
    await keepPageWhileDown(page);
    await page.reload();
    await page.getByRole("heading", { name: "Can’t reach Verdane." }).waitFor();
    expect(await page.locator(".signin__lead").textContent()).toBe(
      "Tessary signs you in over the internet the first time. Check the connection, then try again.",
    );
    expect(await page.getByText("Powered by Verdane").count()).toBeGreaterThan(0);
    await expectAccessible(page);

    // Still down: trying again comes back to the same screen.
    await page.getByRole("button", { name: "Try again" }).click();
    await page.getByRole("heading", { name: "Can’t reach Verdane." }).waitFor();

    await running.service.resume();
    await page.unrouteAll();
    await page.getByRole("button", { name: "Try again" }).click();
    await workspaceShown(page);
    await context.close();
  });

  test("a configuration answer that is not successful also shows the offline screen", async () => {
    const context = await running.browser.newContext();
    const page = await context.newPage();
    await page.route("**/api/config", (route) => route.fulfill({ status: 503, body: "" }));
    await page.goto(running.service.origin + "/");
    await page.getByRole("heading", { name: "Can’t reach Verdane." }).waitFor();
    await page.unrouteAll();
    await page.getByRole("button", { name: "Try again" }).click();
    await page.getByRole("button", { name: "Send my link" }).waitFor();
    await context.close();
  });
});
