// The tour and the help view in a real browser against a real `tessary serve`: the tour asked for
// at first use (marks without their element centred), a first sign-in with a stored plan set
// (every mark, the last with only "Done"), asking for it again from the help view and the account
// sheet, Escape, the card against the window's edges, the walk hiding it, a preference store that
// refuses writes; the help view's texts, the keys it lists driven one by one, the quick-start
// guide; axe-core on every screen on the way, and the pictures.
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { expectAccessible } from "./accessibility";
import { launchWebGlBrowser } from "./browser";
import { startService, type Service } from "./service";
import { signIn, type Person } from "./sign_in";
import { examplePdf, pageToken, storeRun } from "./stored_run";

const docs = fileURLToPath(new URL("../../../docs/", import.meta.url));
const completionKey = "verdane.tessary.coachmarks.v1";

// The marks as the tour must show them, in order: the element each frames, title and body.
const marks = [
  {
    target: "new",
    title: "Start with a plan set",
    body: "Drop the PDF you're bidding anywhere on this window, or pick it here. Big sets are fine — it all stays on this computer.",
  },
  {
    target: "rail",
    title: "Every set you've run",
    body: "Each plan set keeps every version. Nothing is overwritten; run it again and you get v2 beside v1.",
  },
  {
    target: "tabs",
    title: "Your sheets, marked up",
    body: "Overlay shows your own drawings with every item numbered. Conflicts lists what disagrees between sheets. Schedule is the count you price from.",
  },
  {
    target: "inspector",
    title: "Where it is and why it matters",
    body: "Pick any item or conflict to see the sheet, the spot on the sheet, and what it costs if it's wrong.",
  },
  {
    target: "files",
    title: "Your five files",
    body: "Overlay, schedule, discrepancies, summary and a walkthrough video — saved and ready to forward to your partner.",
  },
] as const;

let service: Service;
let browser: Browser;
let person: Person;
const contexts: BrowserContext[] = [];

beforeAll(async () => {
  service = await startService();
  browser = await launchWebGlBrowser();
});

afterAll(async () => {
  for (const context of contexts) await context.close();
  await browser?.close();
  await service?.stop();
});

async function newPage(width: number, height: number, setUp?: () => void): Promise<Page> {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: width < 500 ? 2 : 1 });
  contexts.push(context);
  if (setUp) await context.addInitScript(setUp);
  return context.newPage();
}

const tour = (page: Page) => page.getByRole("dialog", { name: "Getting started" });

function completion(page: Page): Promise<string | null> {
  return page.evaluate((key) => window.localStorage.getItem(key), completionKey);
}

// The card's line "{i} of 5", title, body and buttons.
async function cardShown(page: Page) {
  const card = tour(page).locator(".tour__card");
  await card.waitFor();
  return {
    count: await card.locator(".tour__count").textContent(),
    title: await card.getByRole("heading").textContent(),
    body: await card.locator(".tour__body").textContent(),
    buttons: await card.getByRole("button").allTextContents(),
  };
}

async function expectMark(page: Page, i: number) {
  const mark = marks[i - 1];
  expect(await cardShown(page)).toEqual({
    count: `${i} of 5`,
    title: mark?.title,
    body: mark?.body,
    buttons: i === 5 ? ["Done"] : ["Done", "Next"],
  });
}

async function boxOf(page: Page, selector: string) {
  const box = await page.locator(selector).first().boundingBox();
  if (!box) throw new Error(`${selector} is not laid out`);
  return box;
}

// The card and the frame against the rule: with the element on screen, 10 px below it and at its
// left edge, kept inside the window; without one, centred with no frame.
async function expectPlacedFor(page: Page, target: string, window: { width: number; height: number }) {
  const card = await boxOf(page, ".tour__card");
  expect(card.width).toBe(320);
  const frames = await page.locator(".tour__frame").count();
  const found = page.locator(`[data-tour="${target}"]`);
  const element = (await found.count()) > 0 ? await found.first().boundingBox() : null;
  const onScreen = element !== null && element.width > 0 && element.y < window.height && element.y + element.height > 0;
  if (!element || !onScreen) {
    expect(frames).toBe(0);
    expect(card.x).toBe(window.width / 2 - 160);
    expect(card.y).toBe(window.height / 2 - 80);
    return { clampedRight: false, clampedBottom: false };
  }
  expect(frames).toBe(1);
  const frame = await boxOf(page, ".tour__frame");
  expect(frame).toEqual({ x: element.x - 4, y: element.y - 4, width: element.width + 8, height: element.height + 8 });
  expect(card.x).toBe(Math.max(12, Math.min(element.x, window.width - 340)));
  const below = element.y + element.height + 10;
  expect(card.y).toBeLessThanOrEqual(Math.min(below, window.height - 190));
  // Inside the window, whatever the card's height.
  expect(card.y).toBeGreaterThanOrEqual(0);
  expect(card.y + card.height).toBeLessThanOrEqual(window.height);
  expect(card.x + card.width).toBeLessThanOrEqual(window.width);
  return { clampedRight: element.x > window.width - 340, clampedBottom: below > window.height - 190 };
}

async function showTourFromAccount(page: Page) {
  await page.getByRole("button", { name: /Open the account menu\.$/ }).click();
  await page.getByRole("dialog", { name: "Account" }).getByRole("button", { name: "Show me around again" }).click();
  await tour(page).waitFor();
}

const overlaySelected = (page: Page) => page.getByRole("tab", { name: "Overlay" }).getAttribute("aria-selected");

describe("the tour", () => {
  test("asked for at first use: it starts at mark 1, and marks whose element is not on screen are centred with no frame", async () => {
    const page = await newPage(1440, 900);
    person = await signIn(page, service, undefined, { tour: "unseen" });
    await page.locator(".app.app--first").waitFor();
    // Nothing listed: it does not show by itself.
    expect(await tour(page).count()).toBe(0);

    await showTourFromAccount(page);
    await expectMark(page, 1);
    await expectPlacedFor(page, "new", { width: 1440, height: 900 });
    await tour(page).getByRole("button", { name: "Next" }).click();
    await expectMark(page, 2);
    await expectPlacedFor(page, "rail", { width: 1440, height: 900 });
    await tour(page).getByRole("button", { name: "Next" }).click();
    // The tabs row before any result.
    await expectMark(page, 3);
    await expectPlacedFor(page, "tabs", { width: 1440, height: 900 });
    expect(await page.locator(".tour__frame").count()).toBe(0);
    await expectAccessible(page);

    // The rest of the window stays usable under it.
    await page.getByRole("button", { name: "Help" }).click();
    await page.getByRole("heading", { name: "Help", level: 1 }).waitFor();
    await page.getByRole("button", { name: "Help" }).click();

    await page.keyboard.press("Escape");
    await tour(page).waitFor({ state: "detached" });
    expect(await completion(page)).toBe("done");

    await storeRun(service, await pageToken(page), await examplePdf(service), "Lakeside Lot F.pdf");
  }, 900_000);

  test("a first sign-in with a plan set: mark 1 by itself, Next walks 1 → 5, the last has only Done, and Done is kept", async () => {
    const page = await newPage(1440, 900);
    await signIn(page, service, person, { tour: "unseen" });
    await page.locator(".tabs").waitFor();
    await page.locator('.viewer__paper[data-complete="true"]').waitFor();
    await expectMark(page, 1);
    for (let i = 1; i <= 5; i++) {
      await expectMark(page, i);
      await expectPlacedFor(page, marks[i - 1]?.target ?? "", { width: 1440, height: 900 });
      if (i === 1 || i === 4) {
        await expectAccessible(page);
        await page.screenshot({ path: `${docs}tour-mark${i}-1440.png` });
      }
      if (i < 5) await tour(page).getByRole("button", { name: "Next" }).click();
    }
    await tour(page).getByRole("button", { name: "Done" }).click();
    await tour(page).waitFor({ state: "detached" });
    expect(await completion(page)).toBe("done");

    // Seen: never again by itself.
    await page.reload();
    await page.locator('.viewer__paper[data-complete="true"]').waitFor();
    expect(await tour(page).count()).toBe(0);

    // "Show the tour again" in the help view and "Show me around again" in the account sheet
    // start it at mark 1 on the Overlay view; Escape ends it.
    await page.keyboard.press("2");
    expect(await page.getByRole("tab", { name: /^Conflicts/ }).getAttribute("aria-selected")).toBe("true");
    await page.getByRole("button", { name: "Help" }).click();
    await page.getByRole("button", { name: "Show the tour again" }).click();
    await expectMark(page, 1);
    expect(await overlaySelected(page)).toBe("true");
    expect(await completion(page)).toBeNull();
    await tour(page).getByRole("button", { name: "Next" }).click();
    await expectMark(page, 2);
    await page.keyboard.press("Escape");
    await tour(page).waitFor({ state: "detached" });
    expect(await completion(page)).toBe("done");

    await page.keyboard.press("3");
    await showTourFromAccount(page);
    await expectMark(page, 1);
    expect(await overlaySelected(page)).toBe("true");
    await tour(page).getByRole("button", { name: "Done" }).click();
    await tour(page).waitFor({ state: "detached" });
  }, 300_000);

  test("the card stays inside the window near its right and bottom edges", async () => {
    const page = await newPage(1440, 900);
    await signIn(page, service, person);
    let clampedRight = false;
    let clampedBottom = false;
    for (const [width, height] of [
      [1440, 900],
      [1100, 700],
      [1280, 560],
    ] as const) {
      await page.setViewportSize({ width, height });
      await page.locator(".tabs").waitFor();
      await showTourFromAccount(page);
      for (let i = 1; i <= 5; i++) {
        const placed = await expectPlacedFor(page, marks[i - 1]?.target ?? "", { width, height });
        clampedRight ||= placed.clampedRight;
        clampedBottom ||= placed.clampedBottom;
        if (i < 5) await tour(page).getByRole("button", { name: "Next" }).click();
        await expectMark(page, Math.min(i + 1, 5));
      }
      await tour(page).getByRole("button", { name: "Done" }).click();
      await tour(page).waitFor({ state: "detached" });
    }
    // The table reaches both edges.
    expect(clampedRight).toBe(true);
    expect(clampedBottom).toBe(true);
  }, 300_000);

  test("opening the walk hides it without marking it done; closing the walk shows it again from mark 1", async () => {
    const page = await newPage(1440, 900);
    await signIn(page, service, person);
    await page.locator(".tabs").waitFor();
    await showTourFromAccount(page);
    await tour(page).getByRole("button", { name: "Next" }).click();
    await tour(page).getByRole("button", { name: "Next" }).click();
    await expectMark(page, 3);
    await page.getByRole("button", { name: "Walk it" }).click();
    const walk = page.getByRole("dialog", { name: "Walk the takeoff" });
    await walk.waitFor();
    expect(await tour(page).count()).toBe(0);
    expect(await completion(page)).toBeNull();
    await page.waitForFunction(() => window.tessaryWalk?.open != null, null, { timeout: 60_000 });
    await expectAccessible(page);
    await walk.getByRole("button", { name: "Close the walk" }).click();
    await walk.waitFor({ state: "detached" });
    await expectMark(page, 1);
    await tour(page).getByRole("button", { name: "Done" }).click();
    await tour(page).waitFor({ state: "detached" });
  }, 300_000);

  test("a preference store that refuses the entry still lets it be dismissed; it shows again on the next start", async () => {
    const page = await newPage(1440, 900, () => {
      const write = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key: string, value: string) {
        if (key === "verdane.tessary.coachmarks.v1") throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        write.call(this, key, value);
      };
    });
    await signIn(page, service, person, { tour: "unseen" });
    await expectMark(page, 1);
    await tour(page).getByRole("button", { name: "Done" }).click();
    await tour(page).waitFor({ state: "detached" });
    expect(await completion(page)).toBeNull();
    await page.reload();
    await expectMark(page, 1);
  }, 120_000);

  test("at 390 px: the pictures of marks 1 and 4", async () => {
    const page = await newPage(390, 844);
    await signIn(page, service, person, { tour: "unseen" });
    await page.locator(".app.app--phone-list").waitFor();
    // The top bar's "New plan set" is hidden at phone width: the card is centred.
    await expectMark(page, 1);
    await expectPlacedFor(page, "new", { width: 390, height: 844 });
    await expectAccessible(page);
    await page.screenshot({ path: `${docs}tour-mark1-390.png` });
    // The list stays usable under the tour: the plan set opens its version.
    await page.locator(".rail__pick").first().click();
    await page.locator(".app.app--phone-item").waitFor();
    await page.locator('.viewer__paper[data-complete="true"]').waitFor();
    for (let i = 0; i < 3; i++) await tour(page).getByRole("button", { name: "Next" }).click();
    await expectMark(page, 4);
    await expectPlacedFor(page, "inspector", { width: 390, height: 844 });
    await expectAccessible(page);
    await page.screenshot({ path: `${docs}tour-mark4-390.png` });
    await page.keyboard.press("Escape");
    await tour(page).waitFor({ state: "detached" });
  }, 120_000);
});

describe("the help view", () => {
  const steps = [
    "Drop in the plan set. Drag the PDF onto the window or choose New plan set. It is read on this computer; a set of several hundred MB is fine.",
    "Watch it read. Every sheet is read in turn — title blocks, tags, schedules, call-outs — then every sheet is checked against every other sheet.",
    "Open the overlay. Your own sheets come back with every window, door, opening, structure and sign numbered and boxed, colour-coded by type. Outlined numbers need a second look.",
    "Read the conflicts. Each conflict shows the values that disagree, the sheet and the spot on the sheet, and why it costs money. Forward Discrepancies.md to the engineer.",
    "Price from the schedule. Schedule.xlsx has one row per item — mark, type, dimensions, spec, quantity, sheet. Counts, never ranges. VERIFY rows say why and where to look.",
  ];
  const keys = [
    ["N", "New plan set"],
    ["1", "Overlay"],
    ["2", "Conflicts"],
    ["3", "Schedule"],
    ["?", "Help"],
    ["Esc", "Close the tour"],
  ];
  let page: Page;

  beforeAll(async () => {
    page = await newPage(1440, 900);
    await signIn(page, service, person);
    await page.locator('.viewer__paper[data-complete="true"]').waitFor();
  });

  test('"?" opens it with every heading, list, key and line; the result views on the way have no accessibility fault', async () => {
    await expectAccessible(page);
    await page.keyboard.press("?");
    const help = page.locator(".help");
    await help.waitFor();
    expect(await page.getByRole("button", { name: "Help" }).getAttribute("aria-pressed")).toBe("true");
    expect(await help.getByRole("heading").allTextContents()).toEqual([
      "Help",
      "How it works",
      "Keyboard",
      "Guides",
      "About",
      "What it reads",
      "Where the files go",
      "Before you bid",
    ]);
    expect(await help.locator(".help__muted").first().textContent()).toBe("Tessary · Plan counts & bid intelligence");
    expect(await help.locator("ol > li").allTextContents()).toEqual(steps);
    expect(await help.locator("ol > li strong").allTextContents()).toEqual(steps.map((s) => s.slice(0, s.indexOf(".") + 1)));
    const rows = await help.locator(".help__keys tbody tr").evaluateAll((trs) =>
      trs.map((tr) => [tr.querySelector("kbd")?.textContent ?? "", tr.querySelectorAll("td")[1]?.textContent ?? ""]),
    );
    expect(rows).toEqual(keys);
    const guide = help.getByRole("link", { name: "Quick-start guide (PDF)" });
    expect(await guide.getAttribute("href")).toBe("/quick-start.pdf");
    expect(await guide.getAttribute("target")).toBe("_blank");
    expect(await help.getByRole("button", { name: "Show the tour again" }).count()).toBe(1);
    const muted = await help.locator(".help__muted").allTextContents();
    expect(muted[1]).toMatch(/^Tessary 1\.0\.0 · \S.*\S$/);
    expect(muted[2]).toMatch(/^Support: \S+@\S+$/);
    const texts = await help.locator(".help__text").allTextContents();
    expect(texts).toEqual([
      "Vector PDFs exported from CAD — the normal way architects and engineers issue plan sets. Scanned sheets are listed in the index and flagged; their text cannot be read, so nothing on them is counted.",
      "Each run is kept in this browser; download any file from the panel on the right.",
      "Draft count for estimator review; verify all quantities and dimensions against plans before bidding.",
    ]);
    await expectAccessible(page);
    await page.screenshot({ path: `${docs}help-1440.png`, fullPage: true });
  });

  test("each key the table lists does what it says", async () => {
    let chosen = 0;
    page.on("filechooser", () => void (chosen += 1));
    const listed = await page.locator(".help__keys kbd").allTextContents();
    const tab = (name: string) => page.getByRole("tab", { name: new RegExp(`^${name}`) });
    const drive: Record<string, () => Promise<void>> = {
      N: async () => {
        await page.keyboard.press("n");
        await expect.poll(() => chosen).toBe(1);
      },
      "1": async () => {
        await page.keyboard.press("1");
        await expect.poll(() => tab("Overlay").getAttribute("aria-selected")).toBe("true");
        await page.locator('.viewer__paper[data-complete="true"]').waitFor();
        await expectAccessible(page);
      },
      "2": async () => {
        await page.keyboard.press("2");
        await expect.poll(() => tab("Conflicts").getAttribute("aria-selected")).toBe("true");
        await expectAccessible(page);
      },
      "3": async () => {
        await page.keyboard.press("3");
        await expect.poll(() => tab("Schedule").getAttribute("aria-selected")).toBe("true");
        await expectAccessible(page);
      },
      "?": async () => {
        await page.keyboard.press("?");
        await page.locator(".help").waitFor();
      },
      Esc: async () => {
        await showTourFromAccount(page);
        await page.keyboard.press("Escape");
        await tour(page).waitFor({ state: "detached" });
      },
    };
    expect(listed.sort()).toEqual(Object.keys(drive).sort());
    // The view keys from the help view first, so each leaves it.
    for (const cap of ["2", "3", "1", "?", "N", "Esc"]) await drive[cap]?.();
  });

  test("the quick-start guide opens in a new window as a PDF", async () => {
    await page.keyboard.press("?");
    const popup = page.waitForEvent("popup");
    await page.getByRole("link", { name: "Quick-start guide (PDF)" }).click();
    const opened = await popup;
    expect(new URL(opened.url()).pathname).toBe("/quick-start.pdf");
    const answer = await page.request.get(`${service.origin}/quick-start.pdf`);
    expect(answer.status()).toBe(200);
    expect(answer.headers()["content-type"]).toBe("application/pdf");
    expect((await answer.body()).subarray(0, 5).toString()).toBe("%PDF-");
    await opened.close();
  });

  test("at 390 px from the account sheet, and back to the list", async () => {
    const phone = await newPage(390, 844);
    await signIn(phone, service, person);
    await phone.locator(".app.app--phone-list").waitFor();
    await phone.getByRole("button", { name: /Open the account menu\.$/ }).click();
    await phone.getByRole("dialog", { name: "Account" }).getByRole("button", { name: "Help" }).click();
    await phone.locator(".app.app--phone-item .help").waitFor();
    expect(await phone.locator(".doc__back-name").textContent()).toBe("Help");
    await expectAccessible(phone);
    await phone.screenshot({ path: `${docs}help-390.png`, fullPage: true });
    await phone.getByRole("button", { name: "Plan sets" }).click();
    await phone.locator(".app.app--phone-list").waitFor();
  });
});
