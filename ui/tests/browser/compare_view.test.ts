// The example and its first addendum run under one name through a real `tessary serve`: the
// Compare control in the tabs row, the compare view's verdict, counts by kind and entries, the
// links to each version's sheet, the two versions side by side, and the picture for the docs.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { Browser, Page } from "playwright-core";
import type { Comparison } from "../../src/records/comparison";
import type { StoredPlanSet } from "../../src/records/stored_plan_set";
import { expectAccessible } from "./accessibility";
import { launchBrowser } from "./browser";
import { startService, tessaryProgram, type Service } from "./service";
import { signIn } from "./sign_in";
import { examplePdf, pageToken, storeRun } from "./stored_run";

let service: Service;
let browser: Browser;
let page: Page;
let token: string;
let set: StoredPlanSet;

// The plan-set generator beside the tessary program in the build folder.
function addendumPdf(): Uint8Array {
  const generator =
    process.env.PLANSET_EXAMPLE_BIN ?? join(dirname(tessaryProgram()), "..", "tools", "planset", "example", "planset-example");
  const folder = mkdtempSync(join(tmpdir(), "tessary-addendum-"));
  try {
    const path = join(folder, "Lakeside-LotF.pdf");
    execFileSync(generator, ["--addendum", path]);
    return new Uint8Array(readFileSync(path));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const compareControl = () => page.getByRole("combobox", { name: "Compare" });
const changes = () => page.locator(".compare");
const entry = (section: string, text: string) =>
  page.getByRole("region", { name: section }).locator(".change").filter({ hasText: text });

beforeAll(async () => {
  service = await startService();
  browser = await launchBrowser();
  page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await signIn(page, service);
  token = await pageToken(page);
  await storeRun(service, token, await examplePdf(service), "Lakeside-LotF.pdf");
  const sets = await storeRun(service, token, addendumPdf(), "Lakeside-LotF.pdf");
  set = sets[0] as StoredPlanSet;
  await page.reload();
  await page.getByRole("tab", { name: "Overlay" }).waitFor();
}, 900_000);

afterAll(async () => {
  await browser?.close();
  await service?.stop();
});

describe("comparing the example with its addendum", () => {
  test("the addendum is the set's second version and the service compares the two", async () => {
    expect(set.versions.map((v) => v.n)).toEqual([1, 2]);
    const answer = await fetch(`${service.origin}/engine/compare/${set.id}/v1/v2`, {
      headers: { Authorization: `Bearer ${token}` },
    });
    const comparison = (await answer.json()) as Comparison;
    expect(comparison.headline).toBe("1 sheet added, 1 sheet removed, 3 sheets revised, 1 count changed, 2 conflicts resolved");
  });

  test("the Compare control in the tabs row opens the changes from v1 to v2", async () => {
    expect(await page.locator(".tabs__summary").textContent()).toMatch(/ · v2 · /);
    await compareControl().selectOption("1");
    await changes().waitFor();
    expect(await page.locator(".compare__title").textContent()).toBe("Changes from v1 to v2");
    expect(await page.locator(".compare__headline").textContent()).toBe(
      "1 sheet added, 1 sheet removed, 3 sheets revised, 1 count changed, 2 conflicts resolved.",
    );
    expect(await page.locator(".compare__count").allTextContents()).toEqual([
      "1 sheet added",
      "1 sheet removed",
      "3 sheets revised",
      "1 count changed",
      "2 conflicts resolved",
    ]);
    expect(await entry("Sheets", "C0.3").locator(".change__kind").textContent()).toBe("Added");
    expect(await entry("Sheets", "C0.2").locator(".change__kind").textContent()).toBe("Removed");
    for (const revised of ["C2.2", "C5.0", "L-1"])
      expect(await entry("Sheets", revised).locator(".change__kind").textContent()).toBe("Revised");
    expect(await entry("Counts", "R7-8").locator(".change__values").textContent()).toBe("4 EA → 6 EA");
    expect(await page.getByRole("region", { name: "Conflicts" }).locator(".change__kind").allTextContents()).toEqual([
      "Resolved",
      "Resolved",
    ]);
    await expectAccessible(page);
  });

  test("the picture of the compare view for the docs", async () => {
    const docs = new URL("../../../docs/", import.meta.url).pathname;
    await page.screenshot({ path: `${docs}compare-view.png` });
  });

  test("a changed count links to its spot on the newer sheet", async () => {
    await entry("Counts", "R7-8").getByRole("button", { name: "Show on v2" }).click();
    expect(await page.getByRole("tab", { name: "Overlay" }).getAttribute("aria-selected")).toBe("true");
    await page.locator(".viewer__frame").waitFor();
    expect(await page.locator(".tabs__summary").textContent()).toMatch(/ · v2 · /);
  });

  test("a removed sheet links to the older version", async () => {
    await compareControl().selectOption("1");
    await entry("Sheets", "C0.2").getByRole("button", { name: "Show on v1" }).click();
    await page.locator(".viewer__frame").waitFor();
    expect(await page.locator(".tabs__summary").textContent()).toMatch(/ · v1 · /);
  });

  test("a revised sheet shows side by side in both versions", async () => {
    await compareControl().selectOption("2");
    await changes().waitFor();
    expect(await page.locator(".compare__title").textContent()).toBe("Changes from v1 to v2");
    await entry("Counts", "R7-8").getByRole("button", { name: "Side by side" }).click();
    expect(await page.locator(".side-by-side__heading").allTextContents()).toEqual(["v1 · C5.0", "v2 · C5.0"]);
    await expect.poll(() => page.locator(".side-by-side .viewer__frame").count(), { timeout: 30_000 }).toBe(2);
    const docs = new URL("../../../docs/", import.meta.url).pathname;
    await page.locator('.side-by-side .viewer__paper[data-complete="true"]').nth(1).waitFor();
    await page.screenshot({ path: `${docs}compare-side-by-side.png` });
    await page.getByRole("button", { name: "Back to the changes" }).click();
    await changes().waitFor();
  });

  test("at phone width the Compare control stays in the tabs row", async () => {
    await page.setViewportSize({ width: 390, height: 844 });
    await page.getByRole("button", { name: new RegExp(`^${set.name}`) }).first().click();
    expect(await compareControl().isVisible()).toBe(true);
    await page.setViewportSize({ width: 1440, height: 900 });
  });
});
