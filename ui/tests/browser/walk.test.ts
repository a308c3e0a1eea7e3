// The walk over the 3D site on the stored example run, in Chromium drawing WebGL in software:
// opening on the flat draped sheet, the rise and the pond, picking an item, taking the camera,
// the zoom limits, scrubbing to the end and back, closing without leaks, and the pictures.
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { Browser, Page } from "playwright-core";
import type { PlacedItem, SiteModel } from "../../src/records/site_model";
import type { StoredPlanSet } from "../../src/records/stored_plan_set";
import { launchWebGlBrowser } from "./browser";
import { startService, type Service } from "./service";
import { signIn } from "./sign_in";
import { pageToken, storeRun, workspaceWithExample } from "./stored_run";

let service: Service;
let browser: Browser;
let page: Page;
let site: SiteModel;

const seconds = 30;

beforeAll(async () => {
  service = await startService();
  browser = await launchWebGlBrowser();
  page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  const stored = await workspaceWithExample(page, service);
  site = (stored.sets[0] as StoredPlanSet).versions[0]?.site as SiteModel;
}, 600_000);

afterAll(async () => {
  await browser?.close();
  await service?.stop();
});

// Waits until the open walk has drawn `more` frames beyond those drawn so far.
async function framesPass(more = 2, on = page): Promise<void> {
  const start = await on.evaluate(() => window.tessaryWalk?.open?.frames() ?? 0);
  await on.waitForFunction((target) => (window.tessaryWalk?.open?.frames() ?? 0) >= target, start + more, { timeout: 60_000 });
}

async function openWalk(): Promise<void> {
  await page.getByRole("button", { name: "Walk it" }).click();
  await page.getByRole("dialog", { name: "Walk the takeoff" }).waitFor();
  await page.waitForFunction(() => window.tessaryWalk?.open != null, null, { timeout: 60_000 });
  await framesPass(1);
}

// Moves the scrub slider as a person would, to the step nearest T seconds, and waits for frames
// drawn with the labels (they are drawn after the first frame).
async function scrubTo(t: number, on = page): Promise<void> {
  await on.getByRole("slider", { name: "Scrub the walk" }).evaluate((el, value) => {
    const input = el as HTMLInputElement;
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set?.call(input, String(value));
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }, Math.round((t / seconds) * 1000));
  await on.waitForFunction(() => window.tessaryWalk?.open?.labelsDrawn() === true, null, { timeout: 60_000 });
  await framesPass(2, on);
}

const playButton = () => page.locator(".walk__bar .walk__play");

// Turns the wheel over the stage `turns` times, away from the person when `away`.
async function wheel(turns: number, away: boolean): Promise<void> {
  await page.locator(".walk__canvas").evaluate(
    (canvas, { turns, away }) => {
      for (let i = 0; i < turns; i++)
        canvas.dispatchEvent(new WheelEvent("wheel", { deltaY: away ? 100 : -100, clientX: 720, clientY: 700, bubbles: true, cancelable: true }));
    },
    { turns, away },
  );
  await framesPass(1);
}

// The panels float over the stage; a point under one of them cannot be clicked on the site.
async function underPanel(point: { x: number; y: number }): Promise<boolean> {
  return page.evaluate(({ x, y }) => {
    const top = document.elementFromPoint(x, y);
    return !top?.classList.contains("walk__canvas");
  }, point);
}

describe("walk the takeoff", () => {
  test("a version without a site model offers no walk", async () => {
    const other = await browser.newPage({ viewport: { width: 1200, height: 800 } });
    await signIn(other, service);
    await storeRun(service, await pageToken(other), onePageSheet(), "Floor plan.pdf");
    await other.reload();
    await other.getByRole("tab", { name: "Overlay" }).waitFor();
    expect(await other.getByRole("button", { name: "Walk it" }).count()).toBe(0);
    await other.close();
  }, 300_000);

  test("the walk opens on the flat, draped plate sheet", async () => {
    await openWalk();
    const probe = await page.evaluate(() => ({ top: window.tessaryWalk?.open?.terrainTop(), draped: window.tessaryWalk?.open?.draped() }));
    expect(probe).toEqual({ top: 0, draped: true });
    expect(await page.locator(".walk .sr-only").textContent()).toMatch(/^First frame in \d+\.\d\d seconds$/);
    expect(await page.locator(".walk__src").textContent()).toBe(
      `Ground from ${site.contours.length} contour lines and ${site.elevations.length} labelled elevations on ${site.source.sheets.join(" + ")} · pond bottom 104 ft · vertical exaggeration 2.5×`,
    );
    // The near ground, clear of the panels: the plate sheet's lines and text show on it.
    await page.getByRole("button", { name: "Pause" }).click();
    const points = [];
    for (let y = 600; y < 780; y += 3) for (let x = 420; x < 1000; x += 4) points.push({ x, y });
    const colours = await page.evaluate((p) => window.tessaryWalk?.open?.colours(p) ?? [], points);
    const ink = colours.filter(([r, g, b]) => r + g + b < 3 * 150).length;
    expect(ink / colours.length).toBeGreaterThan(0.005);
    expect(await page.locator(".walk__counter .walk__ctop").textContent()).toMatch(new RegExp(`^0 of ${site.placed.length} items placed`));
    await page.screenshot({ path: "../docs/walk-start.png" });
  });

  test("at 10 s the ground has risen and the pond holds water", async () => {
    await scrubTo(10);
    const risen = await page.evaluate(() => window.tessaryWalk?.open?.terrainTop() ?? 0);
    expect(risen).toBeGreaterThan(10);
    const pond = await page.evaluate(() => window.tessaryWalk?.open?.pondOnStage() ?? null);
    expect(pond).not.toBeNull();
    const centre = pond as { x: number; y: number };
    const around = [-6, 0, 6].flatMap((dx) => [-6, 0, 6].map((dy) => ({ x: centre.x + dx, y: centre.y + dy })));
    const water = await page.evaluate((p) => window.tessaryWalk?.open?.colours(p) ?? [], around);
    // #18658A, lit: blue well above red.
    expect(water.filter(([r, , b]) => b > r + 40).length).toBeGreaterThanOrEqual(5);
    expect(await page.locator(".walk__time").textContent()).toBe("10.0s / 30s");
    await page.screenshot({ path: "../docs/walk-mid.png" });
  });

  test("clicking an item's marker opens its card", async () => {
    const shown = await page.evaluate(() => window.tessaryWalk?.open?.shownItems() ?? []);
    let picked: { item: PlacedItem; at: { x: number; y: number } } | null = null;
    for (const n of shown) {
      const at = await page.evaluate((k) => window.tessaryWalk?.open?.itemOnStage(k) ?? null, n);
      if (!at || at.x < 10 || at.y < 10 || at.x > 1430 || at.y > 890 || (await underPanel(at))) continue;
      picked = { item: site.placed.find((item) => item.n === n) as PlacedItem, at };
      break;
    }
    expect(picked).not.toBeNull();
    const { item, at } = picked as { item: PlacedItem; at: { x: number; y: number } };
    await page.mouse.click(at.x, at.y);
    const card = page.getByRole("region", { name: "Item" });
    await card.waitFor();
    expect(await card.getByRole("heading").textContent()).toBe(item.description);
    expect(await card.locator(".walk__ikicker").textContent()).toContain(` · #${item.n}`);
    const rows = await card.locator(".kv__row dt").allTextContents();
    expect(rows).toEqual([...(item.mark ? ["Mark"] : []), "Quantity", "Unit", "Sheet", "Status"]);
    expect(await card.locator(".kv__row dd").allTextContents()).toContain(item.sheet);
    await card.getByRole("button", { name: "Close" }).click();
    expect(await card.count()).toBe(0);
  });

  test("a 1-px drag leaves the flight alone; a real drag takes the camera", async () => {
    const stage = { x: 720, y: 700 };
    expect(await playButton().textContent()).toBe("Play");
    await page.mouse.move(stage.x, stage.y);
    await page.mouse.down();
    await page.mouse.move(stage.x + 1, stage.y);
    await page.mouse.up();
    expect(await playButton().textContent()).toBe("Play");
    await page.mouse.down();
    await page.mouse.move(stage.x + 40, stage.y + 10, { steps: 4 });
    await page.mouse.up();
    expect(await playButton().textContent()).toBe("Back to the flight");
  });

  test("the wheel zooms between the least distance and 2.2 × the site's larger side", async () => {
    await wheel(60, false);
    const near = await page.evaluate(() => window.tessaryWalk?.open?.orbit());
    expect(near?.distance).toBeCloseTo(Math.max(60, 0.06 * 1020), 6);
    await wheel(60, true);
    const far = await page.evaluate(() => ({ orbit: window.tessaryWalk?.open?.orbit(), camera: window.tessaryWalk?.open?.cameraDistance() }));
    expect(far.orbit?.distance).toBeCloseTo(2.2 * 1020, 6);
    expect(far.camera).toBeLessThanOrEqual(2.2 * 1020 + 1);
    await playButton().click();
    expect(await playButton().textContent()).toBe("Pause");
  });

  test("scrubbing to the end lands every item; scrubbing back hides the later ones", async () => {
    await scrubTo(seconds);
    await page.getByRole("region", { name: "The walk's end" }).waitFor();
    const all = await page.evaluate(() => window.tessaryWalk?.open?.shownItems() ?? []);
    expect(all.sort((a, b) => a - b)).toEqual(site.placed.map((item) => item.n).sort((a, b) => a - b));
    expect(await page.locator(".walk__end .kv__row dt").allTextContents()).toEqual(site.counts.map((count) => count.label));
    await page.screenshot({ path: "../docs/walk-end.png" });
    await scrubTo(9);
    const early = await page.evaluate(() => window.tessaryWalk?.open?.shownItems() ?? []);
    expect(early.length).toBeGreaterThan(0);
    expect(early.length).toBeLessThan(all.length);
    const drainage = new Set(site.placed.filter((item) => item.category === "drainage").map((item) => item.n));
    expect(early.every((n) => drainage.has(n))).toBe(true);
    expect(await page.getByRole("region", { name: "The walk's end" }).count()).toBe(0);
  });

  test("closing releases every geometry and texture", async () => {
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: "Walk the takeoff" }).waitFor({ state: "detached" });
    expect(await page.evaluate(() => window.tessaryWalk?.lastClosed)).toEqual({ geometries: 0, textures: 0 });
    expect(await page.evaluate(() => window.tessaryWalk?.open)).toBeNull();
  });

  test("the end panel opens the quantity list", async () => {
    await openWalk();
    await scrubTo(seconds);
    await page.getByRole("button", { name: "Open the quantity list" }).click();
    await page.getByRole("dialog", { name: "Walk the takeoff" }).waitFor({ state: "detached" });
    expect(await page.getByRole("tab", { name: /^Schedule/ }).getAttribute("aria-selected")).toBe("true");
  });

  test("on a phone-sized window the panels span the width", async () => {
    const phone = await browser.newPage({ viewport: { width: 390, height: 844 } });
    await phone.addInitScript((session) => window.localStorage.setItem("tessary.auth", session), await page.evaluate(() => window.localStorage.getItem("tessary.auth") ?? ""));
    await phone.goto(service.origin);
    await phone.getByRole("button", { name: /^Lakeside Lot F/ }).click();
    await phone.getByRole("button", { name: "Walk it" }).click();
    await phone.waitForFunction(() => (window.tessaryWalk?.open?.frames() ?? 0) > 0, null, { timeout: 60_000 });
    await framesPass(1, phone);
    const counter = await phone.getByRole("region", { name: "Counter" }).boundingBox();
    expect(counter?.x).toBe(12);
    expect(counter?.width).toBe(390 - 24);
    await phone.screenshot({ path: "../docs/walk-start-390.png" });
    await scrubTo(12, phone);
    await phone.screenshot({ path: "../docs/walk-mid-390.png" });
    await scrubTo(seconds, phone);
    await phone.screenshot({ path: "../docs/walk-end-390.png" });
    await phone.close();
  });

  test("without WebGL the walk says so in one sentence and the workspace carries on", async () => {
    const plain = await browser.newPage({ viewport: { width: 1200, height: 800 } });
    await plain.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement, kind: string, ...rest: unknown[]) {
        return kind.startsWith("webgl") ? null : (getContext as (...a: unknown[]) => unknown).call(this, kind, ...rest);
      } as typeof getContext;
    });
    await plain.addInitScript((session) => window.localStorage.setItem("tessary.auth", session), await page.evaluate(() => window.localStorage.getItem("tessary.auth") ?? ""));
    await plain.goto(service.origin);
    await plain.getByRole("button", { name: "Walk it" }).click();
    const sentence = plain.locator(".walk__failure");
    await sentence.waitFor();
    expect(await sentence.textContent()).toBe("This computer's web view cannot draw the 3D walk. The counts are all in the schedule.");
    await plain.getByRole("button", { name: "Close the walk" }).click();
    expect(await plain.getByRole("tab", { name: "Overlay" }).count()).toBe(1);
    await plain.close();
  });
});

// A one-sheet floor plan with no scale and no grading: a plan set with no site to walk.
function onePageSheet(): Uint8Array {
  const content = "BT /F1 24 Tf 72 700 Td (A-101 FIRST FLOOR PLAN) Tj ET";
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1224 792] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    `<< /Length ${content.length} >>\nstream\n${content}\nendstream`,
  ];
  let pdf = "%PDF-1.4\n";
  const offsets: number[] = [];
  objects.forEach((body, i) => {
    offsets.push(pdf.length);
    pdf += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = pdf.length;
  pdf += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) pdf += `${String(offset).padStart(10, "0")} 00000 n \n`;
  pdf += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return new TextEncoder().encode(pdf);
}
