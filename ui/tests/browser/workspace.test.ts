// The workspace in a real browser against a real `tessary serve`: first use, the example run
// with its steps and bar (followed again by a second window and after a reload), a dropped PDF
// whose delivery the web API refuses once, refused files, the three widths, the account sheet
// and signing out; axe-core finds no fault on any screen on the way.
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { expectAccessible } from "./accessibility";
import { launchBrowser } from "./browser";
import { DeliveryDesk } from "./delivery_desk";
import { startService, type Service } from "./service";
import { signIn, type Person } from "./sign_in";

const docs = fileURLToPath(new URL("../../../docs/", import.meta.url));
const examplePdf = readFileSync(fileURLToPath(new URL("../../../assets/example/Lakeside-LotF.pdf", import.meta.url)));

let desk: DeliveryDesk;
let service: Service;
let browser: Browser;
let context: BrowserContext;
let page: Page;
let person: Person;

beforeAll(async () => {
  desk = new DeliveryDesk();
  service = await startService(["--web-api", await desk.start()]);
  browser = await launchBrowser();
  context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  page = await context.newPage();
});

afterAll(async () => {
  await browser?.close();
  await service?.stop();
  await desk?.stop();
});

// Box of an element, in CSS pixels.
async function box(selector: string) {
  const found = await page.locator(selector).first().boundingBox();
  if (!found) throw new Error(`${selector} is not laid out`);
  return found;
}

// Drags files over the window and drops them, as the system's drag and drop delivers them.
async function dropFiles(target: Page, files: { name: string; type: string; base64: string }[]) {
  await target.evaluate(async (given) => {
    const transfer = new DataTransfer();
    for (const file of given) {
      const bytes = Uint8Array.from(atob(file.base64), (c) => c.charCodeAt(0));
      transfer.items.add(new File([bytes], file.name, { type: file.type }));
    }
    const at = document.querySelector(".app__doc") ?? document.body;
    for (const type of ["dragenter", "dragover"])
      at.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    for (let waited = 0; !document.querySelector(".app.app--drop") && waited < 2000; waited += 20)
      await new Promise((resolve) => setTimeout(resolve, 20));
    if (!document.querySelector(".app.app--drop")) throw new Error("the veil did not show");
    if (!document.querySelector(".veil")?.textContent?.includes("Drop the plan set to start"))
      throw new Error("the veil has no card");
    at.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
}

interface RunSeen {
  steps: string[];
  bars: number[];
  // Every text the status region held, in turn.
  announced: string[];
}

// Keeps, in the page, every step that was "now", every bar fill the run view showed and every
// text the workspace's status region announced.
async function watchRunView(target: Page) {
  await target.evaluate(() => {
    const seen = { steps: [] as string[], bars: [] as number[], announced: [] as string[] };
    (window as unknown as { runSeen: typeof seen }).runSeen = seen;
    new MutationObserver(() => {
      const now = document.querySelector('.run__step[aria-current="step"] .run__label')?.textContent;
      if (now && seen.steps[seen.steps.length - 1] !== now) seen.steps.push(now);
      const bar = document.querySelector(".run__bar")?.getAttribute("aria-valuenow");
      if (bar !== null && bar !== undefined) seen.bars.push(Number(bar));
      const said = document.querySelector(".app > [role=status]")?.textContent ?? "";
      if (said !== "" && seen.announced[seen.announced.length - 1] !== said) seen.announced.push(said);
    }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  });
}

function runSeen(target: Page): Promise<RunSeen> {
  return target.evaluate(() => (window as unknown as { runSeen: RunSeen }).runSeen);
}

// The text of the workspace's message line.
function messageLine(target: Page) {
  return target.locator(".app__doc > .doc__message[role=alert] .doc__message-text");
}

describe("workspace", () => {
  test("first use: only the drop target, interactive within a second of navigation", async () => {
    person = await signIn(page, service);
    await page.locator(".app.app--first").waitFor();
    await expectAccessible(page);
    expect(await page.locator(".app__rail, .app__inspector").count()).toBe(0);
    await expect.poll(() => page.getByRole("button", { name: /Drop the plan set you’re bidding\./ }).count()).toBe(1);
    expect(await page.getByText("— 14 sheets, a real grading and stormwater set.").count()).toBe(1);

    await page.goto(service.origin + "/");
    // Interactive = a dragged file over the window is accepted (the drop is taken over).
    const ready = await page.waitForFunction(
      () => {
        const transfer = new DataTransfer();
        transfer.items.add(new File(["%PDF"], "probe.pdf", { type: "application/pdf" }));
        const over = new DragEvent("dragover", { dataTransfer: transfer, bubbles: true, cancelable: true });
        document.body.dispatchEvent(over);
        if (!over.defaultPrevented) return false;
        document.body.dispatchEvent(new DragEvent("dragleave", { bubbles: true, relatedTarget: null }));
        return performance.now();
      },
      undefined,
      { polling: 10 },
    );
    const ms = (await ready.jsonValue()) as number;
    console.info(`workspace interactive ${ms.toFixed(0)} ms after navigation`);
    expect(ms).toBeLessThan(1000);
    await expect.poll(() => page.locator(".app--drop").count()).toBe(0);
  });

  test("the example: each step, a moving bar, followed by a second window and after its reload, then listed with its date and counts", async () => {
    await watchRunView(page);
    await page.getByRole("button", { name: "Open Lakeside Lot F" }).click();
    await page.locator(".run").waitFor();
    expect(await page.locator(".run__title").textContent()).toBe("Lakeside Lot F");
    expect(await page.locator(".app__inspector").getByRole("heading", { name: "What comes back" }).count()).toBe(1);
    expect(await page.locator(".rail__entry--running").textContent()).toContain("Working…");
    expect(await page.getByRole("button", { name: "New plan set" }).isDisabled()).toBe(true);
    await expectAccessible(page);

    // A second window of the same person finds the run going and follows it, and so does a
    // reload of it; a file dropped there meanwhile is turned away with a line.
    const second = await context.newPage();
    await second.goto(service.origin + "/");
    await second.locator(".run").waitFor();
    expect(await second.locator(".run__title").textContent()).toBe("Lakeside Lot F");
    expect(await second.locator(".rail__entry--running").textContent()).toContain("Working…");
    await second.reload();
    await second.locator(".run").waitFor();
    // The clock goes on from the run's start, not from the reload.
    expect(await second.locator(".run__clock").textContent()).not.toMatch(/ · 0\.\d s$/);
    await dropFiles(second, [{ name: "North parcel.pdf", type: "application/pdf", base64: examplePdf.toString("base64") }]);
    await expect.poll(() => messageLine(second).textContent()).toBe("A plan set is already running. Wait for it to finish.");
    expect(await second.locator(".run__title").textContent()).toBe("Lakeside Lot F");

    await expect.poll(async () => (await runSeen(page)).bars.filter((b) => b > 0).length, { timeout: 120_000 }).toBeGreaterThan(1);
    expect(await page.locator(".run__clock").textContent()).toMatch(/^Working on this computer · \d+(\.\d s| min \d+ s)$/);
    await page.screenshot({ path: `${docs}workspace-run-1440.png` });

    await page.locator(".results").waitFor({ timeout: 600_000 });
    const seen = await runSeen(page);
    expect(seen.steps).toEqual(["Read every sheet", "Mark up the sheets", "Record the walkthrough", "Deliver the five files"]);
    expect(new Set(seen.bars).size).toBeGreaterThan(2);
    // The status region told the steps, and nothing of the clock that ticked all along.
    const steps = ["Read every sheet", "Mark up the sheets", "Record the walkthrough", "Deliver the five files", "Delivered"];
    expect(seen.announced.slice(0, 4)).toEqual(steps.slice(0, 4).map((step) => `Lakeside Lot F: ${step}`));
    expect(seen.announced.length).toBeLessThanOrEqual(steps.length);

    // The reloaded window reaches the delivered version too, the dropped file's line gone with the run.
    await second.locator(".results").waitFor({ timeout: 60_000 });
    expect(await second.locator(".tabs__summary").textContent()).toMatch(/^Lakeside Lot F · v1 · /);
    expect(await messageLine(second).count()).toBe(0);
    await second.close();

    const entry = page.locator(".rail__entry--on");
    const name = (await entry.locator(".rail__name").textContent()) ?? "";
    expect(await page.locator(".tabs__summary").textContent()).toMatch(new RegExp(`^${name} · v1 · `));
    const conflicts = await page.locator(".tabs__tab").nth(1).locator(".tabs__count").textContent();
    const today = await page.evaluate(() => new Intl.DateTimeFormat("en-US", { month: "short", day: "numeric" }).format(new Date()));
    expect(await entry.locator(".rail__line").textContent()).toBe(`${today} · 14 sheets · ${conflicts} conflicts`);
    expect(await page.locator(".files__row").count()).toBe(5);

    const download = page.waitForEvent("download");
    await page.getByRole("button", { name: "Download Summary.pdf" }).click();
    const saved = await download;
    expect(saved.suggestedFilename()).toBe(`${name} v1 — Summary.pdf`);
    const bytes = readFileSync((await saved.path()) ?? "");
    expect(bytes.subarray(0, 5).toString()).toBe("%PDF-");
    await page.locator('.viewer__paper[data-complete="true"]').waitFor();
    await expectAccessible(page);
    await page.screenshot({ path: `${docs}workspace-1440.png` });
  }, 900_000);

  test("widths: 1440 and 1100 px grids, 390 px list and item modes", async () => {
    for (const [width, rail, inspector] of [
      [1440, 248, 360],
      [1100, 208, 300],
    ] as const) {
      await page.setViewportSize({ width, height: 900 });
      expect((await box(".app__bar")).height).toBe(52);
      expect((await box(".app__foot")).height).toBe(28);
      expect((await box(".app__rail")).width).toBe(rail);
      expect((await box(".app__inspector")).width).toBe(inspector);
      expect((await box(".app__doc")).width).toBe(width - rail - inspector);
    }
    await page.setViewportSize({ width: 390, height: 844 });
    await page.reload();
    await page.locator(".app.app--phone-list .app__rail").waitFor();
    expect(await page.locator(".app__doc").isVisible()).toBe(false);
    expect(await page.getByRole("button", { name: "+ New plan set" }).isVisible()).toBe(true);
    expect(await page.getByText("1 plan set", { exact: true }).count()).toBe(1);
    expect(await page.getByRole("button", { name: "New plan set", exact: true }).isVisible()).toBe(false);
    expect(await page.getByRole("button", { name: "Sign out" }).isVisible()).toBe(false);
    expect(await page.getByRole("button", { name: /Open the account menu\.$/ }).isVisible()).toBe(true);
    expect((await box(".app__rail")).width).toBe(390);
    await expectAccessible(page);
    await page.screenshot({ path: `${docs}workspace-list-390.png` });

    await page.locator(".rail__pick").first().click();
    await page.locator(".app.app--phone-item").waitFor();
    expect(await page.locator(".app__rail").isVisible()).toBe(false);
    expect(await page.locator(".results").isVisible()).toBe(true);
    expect(await page.locator(".app__inspector").isVisible()).toBe(true);
    await page.locator('.viewer__paper[data-complete="true"]').waitFor();
    await expectAccessible(page);
    await page.screenshot({ path: `${docs}workspace-390.png`, fullPage: true });
    await page.getByRole("button", { name: "Plan sets" }).click();
    await page.locator(".app.app--phone-list").waitFor();
  });

  test("refused files are named in the message line; a dropped PDF whose delivery is refused is almost there, then Try again delivers it", async () => {
    // A second window of the same signed-in browser.
    const phone = await context.newPage();
    await phone.setViewportSize({ width: 390, height: 844 });
    await phone.bringToFront();
    await phone.goto(service.origin + "/");
    await phone.locator(".app__rail").waitFor();
    // From the list at phone width, the refusal still shows: the main area comes forward.
    await dropFiles(phone, [{ name: "Site.txt", type: "text/plain", base64: Buffer.from("site notes").toString("base64") }]);
    await phone.locator(".app.app--phone-item").waitFor();
    // The workspace's own line above the shown plan set, not a notice among its results.
    expect(await messageLine(phone).textContent()).toBe("Site.txt isn't a PDF. Tessary reads plan sets saved as PDF.");
    expect(await phone.locator(".results [role=alert], .results [role=status]").allTextContents()).not.toContain(
      "Site.txt isn't a PDF. Tessary reads plan sets saved as PDF.",
    );
    await dropFiles(phone, [{ name: "Empty.pdf", type: "application/pdf", base64: "" }]);
    await expect.poll(() => messageLine(phone).textContent()).toBe("Empty.pdf is empty. There is nothing in it to read.");
    await expectAccessible(phone);
    await phone.getByRole("button", { name: "Dismiss the message" }).click();
    expect(await messageLine(phone).count()).toBe(0);

    desk.refuseNext = true;
    const before = desk.deliveries;
    await watchRunView(phone);
    await dropFiles(phone, [
      { name: "NORTH PARCEL.PDF", type: "", base64: examplePdf.toString("base64") },
      { name: "second.pdf", type: "application/pdf", base64: examplePdf.toString("base64") },
    ]);
    await phone.locator(".run").waitFor();
    expect(await phone.locator(".run__title").textContent()).toBe("NORTH PARCEL");
    await expect.poll(async () => (await runSeen(phone)).bars.filter((b) => b > 0).length, { timeout: 120_000 }).toBeGreaterThan(1);
    await phone.screenshot({ path: `${docs}workspace-run-390.png` });

    await phone.getByRole("heading", { name: "Almost there" }).waitFor({ timeout: 600_000 });
    expect(await phone.getByRole("alert").textContent()).toBe(
      "Your files are ready, but the delivery wasn't recorded. Choose Try again.",
    );
    await expectAccessible(phone);
    await phone.getByRole("button", { name: "Try again" }).click();
    await phone.locator(".results").waitFor({ timeout: 60_000 });
    expect(desk.deliveries - before).toBe(2);
    await phone.getByRole("button", { name: "Plan sets" }).click();
    await expect.poll(() => phone.locator(".rail__pick").count()).toBe(2);
    expect(await phone.locator(".rail__entry--on .rail__pick").getAttribute("aria-current")).toBe("true");
    expect(await phone.locator(".rail__entry").first().evaluate((e) => e.classList.contains("rail__entry--on"))).toBe(true);

    await phone.close();
  }, 900_000);

  test("the keys: n opens the file picker, except while typing in a field", async () => {
    await page.setViewportSize({ width: 1440, height: 900 });
    let chosen = 0;
    page.on("filechooser", () => void (chosen += 1));
    await page.evaluate(() => {
      const field = document.createElement("input");
      field.id = "typing";
      field.setAttribute("aria-label", "Notes");
      document.body.append(field);
    });
    await page.locator("#typing").pressSequentially("plan n");
    expect(await page.locator("#typing").inputValue()).toBe("plan n");
    await page.locator(".tabs__summary").click();
    await page.keyboard.press("n");
    await expect.poll(() => chosen).toBe(1);
    await page.locator("#typing").evaluate((field) => field.remove());
  });

  test("the account sheet says who is signed in and signs out to the sign-in screen", async () => {
    await page.getByRole("button", { name: /Open the account menu\.$/ }).click();
    const sheet = page.getByRole("dialog", { name: "Account" });
    await sheet.waitFor();
    expect(await sheet.getByText(`Signed in as ${person.email}`).count()).toBe(1);
    await expectAccessible(page);
    await page.keyboard.press("Escape");
    await sheet.waitFor({ state: "detached" });
    await page.getByRole("button", { name: /Open the account menu\.$/ }).click();
    await sheet.getByRole("button", { name: "Sign out" }).click();
    await page.getByRole("button", { name: "Send my link" }).waitFor();
  });
});
