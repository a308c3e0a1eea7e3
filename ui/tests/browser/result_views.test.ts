// The result views and details panels on the stored example run: every view and panel shows the
// run's own values, picking moves the viewer to the spot, and the deliverables download whole.
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { Browser, Page } from "playwright-core";
import type { StoredPlanSet, VersionRecord } from "../../src/records/stored_plan_set";
import type { TakeoffResult } from "../../src/records/takeoff_result";
import { launchBrowser } from "./browser";
import { startService, type Service } from "./service";
import { signIn } from "./sign_in";
import { blobPath, examplePdf, pageToken, storeRun } from "./stored_run";

let service: Service;
let browser: Browser;
let page: Page;
let token: string;
let set: StoredPlanSet;
let version: VersionRecord;
let result: TakeoffResult;

const sharp = (size: number) => ({ width: 1440, height: size });

beforeAll(async () => {
  service = await startService();
  browser = await launchBrowser();
  page = await browser.newPage({ viewport: sharp(900), acceptDownloads: true });
  await signIn(page, service);
  token = await pageToken(page);
  const sets = await storeRun(service, token, await examplePdf(service), "Lakeside Lot F.pdf");
  set = sets[0] as StoredPlanSet;
  version = set.versions[0] as VersionRecord;
  result = version.result;
  await page.reload();
  await page.getByRole("tab", { name: "Overlay" }).waitFor();
}, 600_000);

afterAll(async () => {
  await browser?.close();
  await service?.stop();
});

function overlayPageOf(sheetPage: number): number {
  const sheets = result.sheets.length;
  return (sheets <= 26 ? 1 : 1 + Math.ceil((sheets - 26) / 40)) + sheetPage;
}

// The framing box's centre and the point it should sit on, in CSS pixels on the paper.
async function frameAgainstSpot(spot: { inX: number; inY: number }) {
  const paper = page.locator(".viewer__paper");
  const frame = page.locator(".viewer__frame");
  await frame.waitFor();
  const scale = Number(await paper.getAttribute("data-scale"));
  const box = await frame.evaluate((el) => {
    const s = (el as HTMLElement).style;
    return { left: parseFloat(s.left), top: parseFloat(s.top), width: parseFloat(s.width), height: parseFloat(s.height) };
  });
  return { centre: { x: box.left + box.width / 2, y: box.top + box.height / 2 }, spot: { x: spot.inX * 72 * scale, y: spot.inY * 72 * scale } };
}

describe("result views on the example", () => {
  test("the tabs carry the counts and the run's line", async () => {
    expect(await page.getByRole("tab", { name: `Conflicts ${result.conflicts.length}` }).count()).toBe(1);
    expect(await page.getByRole("tab", { name: `Schedule ${result.items.length}` }).count()).toBe(1);
    expect(await page.getByRole("tab", { name: "Overlay" }).getAttribute("aria-selected")).toBe("true");
    const line = await page.locator(".tabs__summary").textContent();
    expect(line).toMatch(new RegExp(`^${set.name} · v1 · ${result.sheets.length} sheets · \\d+(\\.\\d s| min \\d+ s)$`));
  });

  test("the run panel shows the run's figures, truth, totals and deliverables", async () => {
    const panel = page.getByRole("complementary", { name: "Details" });
    const figures = await panel.locator(".figure__number").allTextContents();
    const verify = result.items.filter((item) => item.status === "VERIFY").length;
    expect(figures.slice(0, 3)).toEqual([String(result.items.length), String(result.conflicts.length), String(verify)]);
    const truth = panel.getByRole("region", { name: "What this takeoff is sure of" });
    const rows = await truth.locator(".truth__row").allTextContents();
    expect(rows).toEqual([
      `Items found${result.truth.found}`,
      `Sorted into a category${result.truth.categorized}`,
      `In Other${result.truth.other}`,
      `No quantity on the plans${result.truth.unknown}`,
      `Marked VERIFY${result.truth.verify}`,
      `Coordinate off its sheet${result.truth.offSheet}`,
      `Sheets with nothing counted${result.truth.sheetsWithNoItems.length}`,
    ]);
    expect(await truth.locator(".truth__verdict").textContent()).toBe(result.truth.ok ? "Everything placed" : "Needs your eye");
    expect(await truth.locator(".truth__miss").allTextContents()).toEqual(result.truth.misses);
    const totals = await panel.locator(".totals__row").allTextContents();
    expect(totals).toEqual(result.totals.map((total) => ` ${total.label}${total.display}`));
    const sizes = await panel.locator(".files__size").allTextContents();
    expect(sizes).toEqual(
      version.files.map((file) => `${(file.bytes / 1048576).toFixed(file.bytes > 1048576 ? 1 : 2)} MB`),
    );
    expect(await panel.getByRole("button", { name: /^Download / }).count()).toBe(5);
    expect(await panel.getByRole("button", { name: "Reveal deliverables" }).count()).toBe(0);
    expect(await panel.locator(".panel__disclaimer").textContent()).toBe(
      "Draft count for estimator review; verify all quantities and dimensions against plans before bidding.",
    );
  });

  test("Download delivers the stored bytes under the plan set's name and version", async () => {
    for (const file of version.files) {
      const [download] = await Promise.all([
        page.waitForEvent("download"),
        page.getByRole("button", { name: `Download ${file.name}` }).click(),
      ]);
      expect(download.suggestedFilename()).toBe(`${set.name} v1 — ${file.name}`);
      const bytes = readFileSync((await download.path()) as string);
      expect(createHash("sha256").update(bytes).digest("hex")).toBe(file.sha256);
    }
  });

  test("keys 1, 2 and 3 switch views; the conflicts view lists every conflict's readings", async () => {
    await page.locator("body").click({ position: { x: 5, y: 5 } });
    await page.keyboard.press("2");
    await page.getByRole("heading", { name: "Conflicts", level: 2 }).waitFor();
    expect(await page.locator(".conflicts__line").textContent()).toBe(
      `${set.name} · ${result.sheets.length} sheets checked against each other · ${result.conflicts.length} found`,
    );
    const sections = page.locator(".conflict");
    expect(await sections.count()).toBe(result.conflicts.length);
    for (const [i, conflict] of result.conflicts.entries()) {
      const section = sections.nth(i);
      const heading = await section.locator(".conflict__heading").textContent();
      expect(heading).toBe(`${conflict.id} ${conflict.attribute}${conflict.subject ? `, ${conflict.subject}` : ""}`);
      const cells = await section.locator("tbody tr").evaluateAll((rows) =>
        rows.map((row) => [...row.querySelectorAll("td")].slice(0, 3).map((cell) => cell.textContent)),
      );
      const expected = conflict.values.flatMap((value) =>
        value.locs.map((loc, l) => [l === 0 ? value.display : "", loc.sheet, `${loc.inX.toFixed(1)} in right, ${loc.inY.toFixed(1)} in down`]),
      );
      expect(cells).toEqual(expected);
      expect(await section.locator(".conflict__why").textContent()).toBe(`Why it costs money. ${conflict.why}`);
    }

    await page.keyboard.press("3");
    const table = page.locator(".schedule__table");
    await table.waitFor();
    expect((await table.boundingBox())?.width).toBeGreaterThanOrEqual(980);
    expect(await page.locator(".schedule__table th").first().evaluate((th) => getComputedStyle(th).position)).toBe("sticky");
    const rows = page.locator(".schedule__row");
    expect(await rows.count()).toBe(result.items.length);
    const first = result.items[0];
    if (!first) throw new Error("the example has no items");
    const cells = await rows.first().locator("td").allTextContents();
    expect(cells[0]).toBe(String(first.n));
    expect(cells[1]).toBe(first.mark);
    expect(cells[3]).toBe(first.description);
    expect(cells[6]).toBe(new Intl.NumberFormat("en-US", { maximumFractionDigits: 3 }).format(first.quantity));
    expect(cells[8]).toBe(first.status === "VERIFY" ? "VERIFY" : "Counted");
    expect(cells[9]).toBe(first.sheets.join(", "));
    const verifyRows = await page.locator(".schedule__row--verify").count();
    expect(verifyRows).toBe(result.items.filter((item) => item.status === "VERIFY").length);

    await page.keyboard.press("1");
    await page.locator(".viewer__stage").waitFor();
    expect(await page.getByRole("tab", { name: "Overlay" }).getAttribute("aria-selected")).toBe("true");
  });

  test("picking a conflict frames its first spot on its sheet at zoom 2 or more", async () => {
    const conflict = result.conflicts.find((c) => c.values[0]?.locs[0]);
    if (!conflict) throw new Error("the example has no conflict with a location");
    const spot = conflict.values[0]?.locs[0] as TakeoffResult["items"][number]["locs"][number];
    await page.keyboard.press("2");
    await page.locator(".conflict", { hasText: conflict.headline }).first().click({ position: { x: 8, y: 8 } });
    const panel = page.getByRole("complementary", { name: "Details" });
    await panel.getByRole("button", { name: "Back to the run" }).waitFor();
    expect(await panel.locator(".panel__muted").first().textContent()).toBe(
      `${conflict.id} ${conflict.severity === "high" ? "High" : "Medium"} · ${conflict.delta}`,
    );
    expect(await page.locator(".conflict--picked .conflict__heading .badge").textContent()).toBe(conflict.id);

    await page.keyboard.press("1");
    const { centre, spot: expected } = await frameAgainstSpot(spot);
    expect(Math.abs(centre.x - expected.x)).toBeLessThan(1);
    expect(Math.abs(centre.y - expected.y)).toBeLessThan(1);
    expect(await page.locator(".viewer__frame--flag").count()).toBe(1);
    expect(await page.getByRole("combobox", { name: "Sheet", exact: true }).inputValue()).toBe(String(overlayPageOf(spot.page)));
    const zoom = Number((await page.locator(".viewer__zoom").textContent())?.replace("%", ""));
    expect(zoom).toBeGreaterThanOrEqual(200);
    // The spot is in the stage's view.
    const stage = await page.locator(".viewer__stage").boundingBox();
    const frame = await page.locator(".viewer__frame").boundingBox();
    if (!stage || !frame) throw new Error("no stage or frame");
    expect(frame.x).toBeGreaterThanOrEqual(stage.x);
    expect(frame.x + frame.width).toBeLessThanOrEqual(stage.x + stage.width);
    expect(frame.y).toBeGreaterThanOrEqual(stage.y);
    expect(frame.y + frame.height).toBeLessThanOrEqual(stage.y + stage.height);
    await expect.poll(() => page.locator(".viewer__tile").count(), { timeout: 20_000 }).toBeGreaterThan(0);
  });

  test("an item's location shows on its sheet in gold; Back to the run returns to the run panel", async () => {
    const item = result.items.find((candidate) => candidate.locs.length > 0 && candidate.mark);
    if (!item) throw new Error("the example has no marked item");
    await page.keyboard.press("3");
    await page.locator(".schedule__row").nth(item.n - 1).click();
    const panel = page.getByRole("complementary", { name: "Details" });
    await panel.getByRole("heading", { name: `${item.mark} — ${item.description}` }).waitFor();
    expect(await page.getByRole("tab", { name: /^Schedule/ }).getAttribute("aria-selected")).toBe("true");
    expect(await panel.getByRole("heading", { name: `On the sheets (${item.locs.length})` }).count()).toBe(1);
    const loc = item.locs[0] as (typeof item.locs)[number];
    await panel.getByRole("button", { name: `${loc.sheet} · ${loc.inX.toFixed(1)} in right, ${loc.inY.toFixed(1)} in down` }).first().click();
    const { centre, spot } = await frameAgainstSpot(loc);
    expect(Math.abs(centre.x - spot.x)).toBeLessThan(1);
    expect(Math.abs(centre.y - spot.y)).toBeLessThan(1);
    expect(await page.locator(".viewer__frame--gold").count()).toBe(1);
    await panel.getByRole("button", { name: "Back to the run" }).click();
    await panel.getByRole("heading", { name: "This run" }).waitFor();
  });

  test("zoom stays within 50% and 800%; Fit returns to 100%", async () => {
    const zoomIn = page.getByRole("button", { name: "Zoom in" });
    const zoomOut = page.getByRole("button", { name: "Zoom out" });
    while (await zoomIn.isEnabled()) await zoomIn.click();
    expect(await page.locator(".viewer__zoom").textContent()).toBe("800%");
    while (await zoomOut.isEnabled()) await zoomOut.click();
    expect(await page.locator(".viewer__zoom").textContent()).toBe("50%");
    await page.getByRole("button", { name: "Fit" }).click();
    expect(await page.locator(".viewer__zoom").textContent()).toBe("100%");
    const stage = await page.locator(".viewer__stage").evaluate((el) => el.clientWidth);
    const paper = await page.locator(".viewer__paper").evaluate((el) => el.getBoundingClientRect().width);
    expect(Math.abs(paper - stage)).toBeLessThanOrEqual(1);
  });
});

describe("pictures for the docs", () => {
  const docs = new URL("../../../docs/", import.meta.url).pathname;

  test("the viewer on a conflict, the conflicts and schedule views and the run panel", async () => {
    await page.getByRole("tab", { name: /^Conflicts/ }).click();
    const conflict = result.conflicts[0];
    if (!conflict) throw new Error("the example has no conflict");
    await page.locator(".conflict").first().click({ position: { x: 8, y: 8 } });
    await page.screenshot({ path: `${docs}views-conflicts.png` });
    await page.getByRole("tab", { name: "Overlay" }).click();
    await page.locator(".viewer__frame").waitFor();
    await page.getByRole("button", { name: "Zoom in" }).click();
    await page.getByRole("button", { name: "Zoom in" }).click();
    expect(await page.locator(".viewer__zoom").textContent()).toBe("450%");
    await page.waitForLoadState("networkidle");
    await page.waitForTimeout(500);
    await page.screenshot({ path: `${docs}views-overlay-conflict-450.png` });
    await page.getByRole("button", { name: "Back to the run" }).click();
    await page.getByRole("tab", { name: /^Schedule/ }).click();
    await page.locator(".schedule__row").nth(2).click();
    await page.screenshot({ path: `${docs}views-schedule.png` });
    await page.getByRole("button", { name: "Back to the run" }).click();
    await page.setViewportSize({ width: 1440, height: 1800 });
    await page.getByRole("complementary", { name: "Details" }).screenshot({ path: `${docs}views-run-panel.png` });
    await page.setViewportSize({ width: 390, height: 844 });
    await page.getByRole("button", { name: new RegExp(`^${set.name}`) }).first().click();
    await page.getByRole("tab", { name: /^Conflicts/ }).click();
    await page.screenshot({ path: `${docs}views-conflicts-390.png` });
    await page.setViewportSize(sharp(900));
  });
});

describe("tiles the service refuses", () => {
  test("pages and scales out of range get a plain 4xx and the service keeps serving", async () => {
    const bearer = { Authorization: `Bearer ${token}` };
    const base = `${service.origin}/engine/tiles/${set.id}/v1`;
    for (const [address, status] of [
      [`${base}/999/0.5000/0_0.png`, 404],
      [`${base}/0/0.5000/0_0.png`, 404],
      [`${base}/1/99.0000/0_0.png`, 400],
      [`${base}/1/0.5000/99_0.png`, 404],
      [`${service.origin}/engine/tiles/${set.id}/v7/1/0.5000/0_0.png`, 404],
    ] as const) {
      const answer = await fetch(address, { headers: bearer });
      expect(answer.status, address).toBe(status);
    }
    expect((await fetch(`${base}/1/0.5000/0_0.png`, { headers: bearer })).status).toBe(200);
  });

  test("a stored overlay that is no PDF leaves an empty stage with one message", async () => {
    const sets = await storeRun(service, token, await examplePdf(service), "Corrupt copy.pdf");
    const copy = sets.find((s) => s.fileName === "Corrupt copy.pdf") as StoredPlanSet;
    const overlay = copy.versions[0]?.files.find((f) => f.name === "Overlay.pdf");
    const original = version.files.find((f) => f.name === "Overlay.pdf");
    if (!overlay || !original) throw new Error("no overlay was stored");
    // Two runs of one PDF may write the same overlay; corrupting it then would break both.
    if (overlay.sha256 === original.sha256) throw new Error("both runs stored the same overlay");
    const path = blobPath(service.data, overlay.sha256);
    if (!path) throw new Error("the overlay's blob was not found");
    writeFileSync(path, "this is no PDF");
    await page.reload();
    await page.getByRole("button", { name: new RegExp(`^${copy.name}`) }).first().click();
    await page.keyboard.press("1");
    const message = page.locator(".viewer__stage .viewer__message");
    await message.waitFor();
    expect(await message.textContent()).toBe("The marked-up sheets could not be shown.");
    expect(await page.locator(".viewer__paper").count()).toBe(0);
    expect((await fetch(`${service.origin}/engine/sets`, { headers: { Authorization: `Bearer ${token}` } })).status).toBe(200);
  }, 600_000);
});
