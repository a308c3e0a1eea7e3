// The result views and details panels on the stored example run: every view and panel shows the
// run's own values, picking moves the viewer to the spot, and the deliverables download whole;
// the viewer pans, zooms and turns like a plan viewer, the schedule searches, sorts and keeps
// its priced columns in view, the keyboard reaches everything, and axe-core finds no fault.
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { Browser, Page } from "playwright-core";
import type { StoredPlanSet, VersionRecord } from "../../src/records/stored_plan_set";
import type { TakeoffResult } from "../../src/records/takeoff_result";
import { expectAccessible } from "./accessibility";
import { launchBrowser } from "./browser";
import { startService, type Service } from "./service";
import { blobPath, examplePdf, storeRun, workspaceWithExample } from "./stored_run";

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
  const stored = await workspaceWithExample(page, service);
  token = stored.token;
  set = stored.sets[0] as StoredPlanSet;
  version = set.versions[0] as VersionRecord;
  result = version.result;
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
    expect(await page.locator(".schedule__table th").first().evaluate((th) => getComputedStyle(th).position)).toBe("sticky");
    const rows = page.locator(".schedule__row");
    expect(await rows.count()).toBe(result.items.length);
    const first = result.items[0];
    if (!first) throw new Error("the example has no items");
    // The columns to price from come first.
    expect(await page.locator(".schedule__table th").allTextContents()).toEqual(
      ["#▲", "Mark", "Description", "Qty", "Unit", "Status", "Type", "Dimensions", "Spec", "Sheet"],
    );
    const cells = await rows.first().locator("td").allTextContents();
    expect(cells[0]).toBe(String(first.n));
    expect(cells[1]).toBe(first.mark);
    expect(cells[2]).toBe(first.description);
    expect(cells[3]).toBe(new Intl.NumberFormat("en-US", { maximumFractionDigits: 3 }).format(first.quantity));
    expect(cells[4]).toBe(first.unit);
    expect(cells[5]).toBe(first.status === "VERIFY" ? "VERIFY" : "Counted");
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

// The paper's point (in points) under a point of the stage, and the stage's scroll.
async function pointUnder(at: { x: number; y: number }) {
  return page.locator(".viewer__stage").evaluate((stage, point) => {
    const paper = stage.querySelector(".viewer__paper") as HTMLElement;
    const turned = stage.querySelector(".viewer__turned") as HTMLElement;
    const scale = Number(paper.dataset.scale);
    const left = turned.offsetLeft;
    return { x: (stage.scrollLeft + point.x - left) / scale, y: (stage.scrollTop + point.y) / scale, scale };
  }, at);
}

function stageScroll() {
  return page.locator(".viewer__stage").evaluate((el) => ({ x: el.scrollLeft, y: el.scrollTop }));
}

async function zoomShown(): Promise<number> {
  return Number((await page.locator(".viewer__zoom").textContent())?.replace("%", ""));
}

describe("the tabs and the schedule from the keyboard", () => {
  test("the tabs are one stop: the arrow keys, Home and End move between them and show their views", async () => {
    await page.keyboard.press("1");
    await page.getByRole("tab", { name: "Overlay" }).focus();
    expect(await page.locator('[role=tab][tabindex="0"]').count()).toBe(1);
    const focusedTab = () => page.evaluate(() => document.activeElement?.textContent ?? "");
    for (const [key, name] of [
      ["ArrowRight", `Conflicts ${result.conflicts.length}`],
      ["ArrowRight", `Schedule ${result.items.length}`],
      ["ArrowRight", "Overlay"],
      ["ArrowLeft", `Schedule ${result.items.length}`],
      ["Home", "Overlay"],
      ["End", `Schedule ${result.items.length}`],
    ] as const) {
      await page.keyboard.press(key);
      expect(await focusedTab()).toBe(name);
      expect(await page.getByRole("tab", { name, exact: true }).getAttribute("aria-selected")).toBe("true");
      // The view shown is the panel the selected tab controls, named by it.
      expect(await page.getByRole("tabpanel", { name, exact: true }).count()).toBe(1);
    }
    await expectAccessible(page);
  });

  test("the rows are one Tab stop: arrows move, Enter opens the row, Escape closes its details and gives the focus back", async () => {
    const panel = page.getByRole("complementary", { name: "Details" });
    const focusedRow = () => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.n ?? null);
    const rows = result.items.map((item) => String(item.n));
    // From the last column heading, Tab lands on one row and the next Tab leaves the table.
    await page.getByRole("button", { name: "Sheet", exact: true }).focus();
    await page.keyboard.press("Tab");
    const start = rows.indexOf((await focusedRow()) ?? "");
    expect(start).toBeGreaterThanOrEqual(0);
    expect(await page.locator('.schedule__row[tabindex="0"]').count()).toBe(1);
    await page.keyboard.press("Home");
    expect(await focusedRow()).toBe(rows[0]);
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    expect(await focusedRow()).toBe(rows[2]);
    await page.keyboard.press("End");
    expect(await focusedRow()).toBe(rows[rows.length - 1]);
    await page.keyboard.press("ArrowUp");
    const opened = result.items[rows.length - 2] as TakeoffResult["items"][number];
    await page.keyboard.press("Enter");
    await panel.getByRole("heading", { name: `${opened.mark ? `${opened.mark} — ` : ""}${opened.description}` }).waitFor();
    await page.keyboard.press("Tab");
    expect(await focusedRow()).toBeNull();
    expect(await panel.evaluate((el) => el.contains(document.activeElement))).toBe(true);
    await page.keyboard.press("Shift+Tab");
    expect(await focusedRow()).toBe(String(opened.n));
    // From inside the panel, Escape closes it and the focus goes back to the row it came from.
    await panel.getByRole("button", { name: "Back to the run" }).focus();
    await page.keyboard.press("Escape");
    await panel.getByRole("heading", { name: "This run" }).waitFor();
    expect(await focusedRow()).toBe(String(opened.n));
  });
});

describe("the schedule to price from", () => {
  test("mark, description, quantity, unit and status are in view beside the open panel at 1440 and 1100 px; a cut description shows whole on hover and in the panel", async () => {
    await page.keyboard.press("3");
    const longest = [...result.items].sort((a, b) => b.description.length - a.description.length)[0];
    if (!longest) throw new Error("the example has no items");
    for (const width of [1440, 1100]) {
      await page.setViewportSize({ width, height: 900 });
      // A click on the row's number, as a person clicks a row (a click on the whole row's middle
      // would scroll the frame sideways to reach it).
      await page.locator(`.schedule__row[data-n="${longest.n}"] .schedule__n`).click();
      const panel = page.getByRole("complementary", { name: "Details" });
      await panel.getByRole("heading", { name: `${longest.mark ? `${longest.mark} — ` : ""}${longest.description}` }).waitFor();
      const frame = page.locator(".schedule__frame");
      const frameBox = await frame.boundingBox();
      const panelBox = await panel.boundingBox();
      if (!frameBox || !panelBox) throw new Error("no frame or panel");
      for (const name of ["Mark", "Description", "Qty", "Unit", "Status"]) {
        const header = await page.getByRole("columnheader", { name, exact: true }).boundingBox();
        if (!header) throw new Error(`no ${name} column`);
        expect(header.x + header.width, `${name} at ${width} px`).toBeLessThanOrEqual(frameBox.x + frameBox.width);
        expect(header.x + header.width, `${name} at ${width} px`).toBeLessThanOrEqual(panelBox.x);
      }
      expect(await frame.evaluate((el) => el.scrollLeft)).toBe(0);
      const cell = page.locator(`.schedule__row[data-n="${longest.n}"] .schedule__description`);
      expect(await cell.getAttribute("title")).toBe(longest.description);
      if (width === 1100) expect(await cell.locator(".schedule__cut").evaluate((el) => el.scrollWidth > el.clientWidth)).toBe(true);
      await expectAccessible(page);
    }
    await page.getByRole("button", { name: "Back to the run" }).click();
    await page.setViewportSize(sharp(900));
  });

  test("the search keeps rows whose mark or description holds it, and the tab counts them; the headers sort", async () => {
    const search = page.getByRole("searchbox", { name: "Search the schedule by mark or description" });
    const rows = page.locator(".schedule__row");
    const word = "curb";
    const kept = result.items.filter((item) => `${item.mark}\n${item.description}`.toLowerCase().includes(word));
    expect(kept.length).toBeGreaterThan(0);
    await search.fill(word.toUpperCase());
    await expect.poll(() => rows.count()).toBe(kept.length);
    expect(await page.locator(".schedule__row .schedule__n").allTextContents()).toEqual(kept.map((item) => String(item.n)));
    expect(await page.getByRole("tab", { name: `Schedule ${kept.length} of ${result.items.length}` }).count()).toBe(1);
    await search.fill("no such thing");
    await expect.poll(() => rows.count()).toBe(0);
    expect(await page.locator(".schedule__none").textContent()).toBe("No item’s mark or description holds “no such thing”.");
    await search.fill("");
    await expect.poll(() => rows.count()).toBe(result.items.length);
    expect(await page.getByRole("tab", { name: `Schedule ${result.items.length}`, exact: true }).count()).toBe(1);

    const quantities = async () =>
      (await page.locator(".schedule__row .schedule__qty").allTextContents()).map((text) => Number(text.replace(/,/g, "")));
    const qty = page.getByRole("columnheader", { name: "Qty", exact: true });
    await qty.getByRole("button").click();
    expect(await qty.getAttribute("aria-sort")).toBe("ascending");
    const up = await quantities();
    expect(up).toEqual([...up].sort((a, b) => a - b));
    await qty.getByRole("button").click();
    expect(await qty.getAttribute("aria-sort")).toBe("descending");
    const down = await quantities();
    expect(down).toEqual([...down].sort((a, b) => b - a));
    await page.getByRole("columnheader", { name: "#", exact: true }).getByRole("button").click();
    expect(await page.locator(".schedule__row .schedule__n").allTextContents()).toEqual(result.items.map((item) => String(item.n)));
  });
});

describe("the viewer as a plan viewer", () => {
  // An item with a location on a sheet and no other marked spot within an inch of it.
  function loneSpot() {
    const spots = [
      ...result.items.flatMap((item) => item.locs),
      ...result.conflicts.flatMap((conflict) => conflict.values.flatMap((value) => value.locs)),
    ];
    for (const item of result.items)
      for (const loc of item.locs) {
        const near = spots.filter((other) => other.page === loc.page && Math.hypot(other.inX - loc.inX, other.inY - loc.inY) < 1);
        if (item.mark && near.length === 1) return { item, loc };
      }
    throw new Error("the example has no item standing alone");
  }

  test("a drag pans by the dragged distance and picks nothing; a still click picks the spot under it", async () => {
    const { item, loc } = loneSpot();
    await page.keyboard.press("1");
    const panel = page.getByRole("complementary", { name: "Details" });
    await panel.getByRole("heading", { name: "This run" }).waitFor();
    await page.getByRole("combobox", { name: "Sheet", exact: true }).selectOption(String(overlayPageOf(loc.page)));
    await page.getByRole("button", { name: "Fit" }).click();
    await page.getByRole("button", { name: "Zoom in" }).click();
    await page.getByRole("button", { name: "Zoom in" }).click();
    expect(await zoomShown()).toBe(225);
    const stage = page.locator(".viewer__stage");
    const box = await stage.boundingBox();
    if (!box) throw new Error("no stage");
    await stage.evaluate((el) => el.scrollTo(400, 300));
    const before = await stageScroll();
    await page.mouse.move(box.x + 300, box.y + 200);
    await page.mouse.down();
    await page.mouse.move(box.x + 420, box.y + 270, { steps: 8 });
    await page.mouse.up();
    expect(await stageScroll()).toEqual({ x: before.x - 120, y: before.y - 70 });
    expect(await panel.getByRole("heading", { name: "This run" }).count()).toBe(1);

    // The spot in the middle of the stage, then a click on it.
    const { scale } = await pointUnder({ x: 0, y: 0 });
    const spot = { x: loc.inX * 72 * scale, y: loc.inY * 72 * scale };
    await stage.evaluate((el, at) => el.scrollTo(at.x - el.clientWidth / 2, at.y - el.clientHeight / 2), spot);
    const scrolled = await stageScroll();
    await page.mouse.click(box.x + 1 + spot.x - scrolled.x, box.y + 1 + spot.y - scrolled.y);
    await panel.getByRole("heading", { name: `${item.mark} — ${item.description}` }).waitFor();
    await page.locator(".viewer__frame--gold").waitFor();
    // Picked where the person looks: the view stays.
    expect(await stageScroll()).toEqual(scrolled);
    expect(await zoomShown()).toBe(225);
    await expectAccessible(page);
  });

  test("Ctrl + wheel zooms about the pointer; +, - and 0 zoom from the keyboard", async () => {
    const stage = page.locator(".viewer__stage");
    const box = await stage.boundingBox();
    if (!box) throw new Error("no stage");
    const at = { x: 260, y: 170 };
    const before = await pointUnder(at);
    await page.mouse.move(box.x + 1 + at.x, box.y + 1 + at.y);
    await page.keyboard.down("Control");
    await page.mouse.wheel(0, -300);
    await page.keyboard.up("Control");
    await expect.poll(zoomShown).toBeGreaterThan(225);
    const after = await pointUnder(at);
    expect(after.scale).toBeGreaterThan(before.scale);
    // The same point of the sheet stays under the pointer, to a pixel.
    expect(Math.abs(after.x - before.x) * after.scale).toBeLessThan(1.5);
    expect(Math.abs(after.y - before.y) * after.scale).toBeLessThan(1.5);

    // The zoom shown is a whole percentage, so a step reads within a point of its exact value.
    const zoom = await zoomShown();
    await page.keyboard.press("-");
    await expect.poll(async () => Math.abs((await zoomShown()) - zoom / 1.5)).toBeLessThanOrEqual(1);
    await page.keyboard.press("+");
    await expect.poll(async () => Math.abs((await zoomShown()) - zoom)).toBeLessThanOrEqual(1);
    await page.keyboard.press("0");
    await expect.poll(zoomShown).toBe(100);
  });

  test("Rotate turns the sheet and its framing box a quarter at a time, kept for the version; Fit then shows the portrait sheet whole", async () => {
    const conflict = result.conflicts.find((c) => c.values[0]?.locs[0]);
    const spot = conflict?.values[0]?.locs[0];
    if (!conflict || !spot) throw new Error("the example has no conflict with a location");
    await page.keyboard.press("2");
    const section = page.locator(".conflict", { hasText: conflict.headline }).first();
    await section.click({ position: { x: 8, y: 8 } });
    await section.getByRole("button", { name: "Show on sheet" }).first().click();
    const frame = page.locator(".viewer__frame--flag");
    await frame.waitFor();
    const turned = page.locator(".viewer__turned");
    const flat = await turned.boundingBox();
    if (!flat) throw new Error("no sheet");
    expect(flat.width).toBeGreaterThan(flat.height);

    await page.getByRole("button", { name: "Rotate sheet" }).click();
    await expect.poll(() => turned.getAttribute("data-turns")).toBe("1");
    const upright = await turned.boundingBox();
    const paperHeight = await page.locator(".viewer__paper").evaluate((el) => parseFloat((el as HTMLElement).style.height));
    const { scale } = await pointUnder({ x: 0, y: 0 });
    const box = await frame.boundingBox();
    if (!upright || !box) throw new Error("no turned sheet or frame");
    expect(upright.height).toBeGreaterThan(upright.width);
    // A quarter turn clockwise: the spot x in, y in down lands y in from the right, x in down.
    expect(Math.abs(box.x + box.width / 2 - (upright.x + paperHeight - spot.inY * 72 * scale))).toBeLessThan(1.5);
    expect(Math.abs(box.y + box.height / 2 - (upright.y + spot.inX * 72 * scale))).toBeLessThan(1.5);
    // The box itself turned: it stands taller than wide.
    expect(box.height).toBeGreaterThan(box.width);

    await page.getByRole("button", { name: "Fit" }).click();
    await expect.poll(zoomShown).toBeLessThan(100);
    const stage = page.locator(".viewer__stage");
    const whole = await stage.evaluate((el) => el.scrollHeight <= el.clientHeight && el.scrollWidth <= el.clientWidth);
    expect(whole).toBe(true);
    const stageBox = await stage.boundingBox();
    const fitted = await turned.boundingBox();
    if (!stageBox || !fitted) throw new Error("no stage");
    expect(fitted.y + fitted.height).toBeLessThanOrEqual(stageBox.y + stageBox.height);
    await page.locator('.viewer__paper[data-complete="true"]').waitFor();
    await expectAccessible(page);
    await page.screenshot({ path: `${new URL("../../../docs/", import.meta.url).pathname}views-overlay-turned.png` });

    // Kept for the version: the sheet is still turned after a reload.
    const sheetPage = await page.getByRole("combobox", { name: "Sheet", exact: true }).inputValue();
    await page.reload();
    await page.getByRole("combobox", { name: "Sheet", exact: true }).selectOption(sheetPage);
    await expect.poll(() => turned.getAttribute("data-turns")).toBe("1");
    for (const turns of ["2", "3", "0"]) {
      await page.getByRole("button", { name: "Rotate sheet" }).click();
      await expect.poll(() => turned.getAttribute("data-turns")).toBe(turns);
    }
    await page.getByRole("button", { name: "Fit" }).click();
  });
});

describe("a phone-width window", () => {
  test("tapping a row brings its details into view", async () => {
    await page.setViewportSize({ width: 390, height: 844 });
    await page.getByRole("button", { name: new RegExp(`^${set.name}`) }).first().click();
    await page.getByRole("tab", { name: /^Schedule/ }).click();
    const item = result.items[6] ?? result.items[0];
    if (!item) throw new Error("the example has no items");
    await page.locator(`.schedule__row[data-n="${item.n}"] .schedule__n`).click();
    const heading = page.getByRole("complementary", { name: "Details" }).getByRole("heading", { name: `${item.mark ? `${item.mark} — ` : ""}${item.description}` });
    await expect.poll(async () => {
      const at = await heading.boundingBox();
      return at !== null && at.y >= 52 && at.y + at.height <= 844;
    }).toBe(true);
    await expectAccessible(page);
    await page.getByRole("button", { name: "Plan sets" }).click();
    await page.setViewportSize(sharp(900));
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
    await page.locator('.viewer__paper[data-complete="true"]').waitFor();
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
