// The page shell as a browser receives it from `tessary serve`.
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { Browser } from "playwright-core";
import { launchBrowser } from "./browser";
import { startService, type Service } from "./service";

let service: Service;
let browser: Browser;

beforeAll(async () => {
  service = await startService();
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await service?.stop();
});

describe("page shell", () => {
  test("the interface's pages, manifest and bundles come from the service's own origin", async () => {
    const page = await browser.newPage();
    for (const address of ["/", "/welcome"]) {
      const response = await page.goto(service.origin + address);
      expect(response?.status()).toBe(200);
      expect(await page.title()).toBe("Tessary");
    }
    const manifest = await (await fetch(`${service.origin}/manifest.webmanifest`)).json();
    expect(manifest.name).toBe("Tessary");
    expect(manifest.theme_color).toBe("#FFFFFF");
    await page.close();
  });

  test("paths that leave the built folder are refused", async () => {
    for (const address of ["/../CMakeLists.txt", "/assets/%2e%2e/%2e%2e/package.json", "/nothing.js"]) {
      const response = await fetch(service.origin + address);
      expect(response.status).toBe(404);
    }
  });
});
