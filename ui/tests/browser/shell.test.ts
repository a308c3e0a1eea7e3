// The page shell as a browser receives it from `tessary serve`.
import { describe, expect, test } from "vitest";
import { serviceAndBrowser } from "./harness";

const running = serviceAndBrowser();

describe("page shell", () => {
  test("the interface's pages, manifest and bundles come from the service's own origin", async () => {
    const page = await running.browser.newPage();
    for (const address of ["/", "/welcome"]) {
      const response = await page.goto(running.service.origin + address);
      expect(response?.status()).toBe(200);
      expect(await page.title()).toBe("Tessary");
    }
    const manifest = await (await fetch(`${running.service.origin}/manifest.webmanifest`)).json();
    expect(manifest.name).toBe("Tessary");
    expect(manifest.theme_color).toBe("#FFFFFF");
    await page.close();
  });

  test("paths that leave the built folder are refused", async () => {
    for (const address of ["/../CMakeLists.txt", "/assets/%2e%2e/%2e%2e/package.json", "/nothing.js"]) {
      const response = await fetch(running.service.origin + address);
      expect(response.status).toBe(404);
    }
  });
});
