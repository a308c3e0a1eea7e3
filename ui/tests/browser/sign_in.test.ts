// Start-up and the sign-in screens against a real `tessary serve` and its stand-in services.
import { describe, expect, test } from "vitest";
import type { Page } from "playwright-core";
import { expectAccessible } from "./accessibility";
import { serviceAndBrowser } from "./harness";
import { newPerson, requestLinkDirectly, requestLinkOnScreen, signIn, signUpOnScreen, workspaceShown } from "./sign_in";

const LINK_USED = "That link has already been used or has expired. Send yourself a fresh one.";

const running = serviceAndBrowser();

async function freshPage(width = 1440): Promise<Page> {
  const context = await running.browser.newContext({ viewport: { width, height: 900 } });
  return context.newPage();
}

describe("sign-in", () => {
  test("sign up, paste the mailed link, and the workspace opens; it stays open after a reload", async () => {
    const page = await freshPage();
    const seen: string[] = [];
    page.on("console", (message) => seen.push(message.text()));
    await signUpOnScreen(page, running.service);
    expect(await page.evaluate(() => window.localStorage.getItem("tessary.auth"))).toContain("access_token");
    await page.reload();
    await workspaceShown(page);
    expect(await page.getByRole("button", { name: "Send my link" }).count()).toBe(0);
    expect(seen).toEqual([]);
    await page.context().close();
  });

  test("opening the mailed /welcome link signs in and leaves the address at /", async () => {
    const page = await freshPage();
    await signIn(page, running.service);
    expect(new URL(page.url()).pathname + new URL(page.url()).search).toBe("/");
    await page.context().close();
  });

  test("a link without an account joins with account_id null", async () => {
    const link = new URL(await requestLinkDirectly(running.service, newPerson()));
    link.searchParams.delete("account");
    const page = await freshPage();
    const accepted = page.waitForRequest("**/api/accept");
    await page.goto(link.toString());
    expect((await accepted).postDataJSON()).toEqual({ account_id: null });
    await workspaceShown(page);
    await page.context().close();
  });

  test("a used link ends at the sign-in screen with the toast and the address /", async () => {
    const person = newPerson();
    const link = await requestLinkDirectly(running.service, person);
    const first = await freshPage();
    await first.goto(link);
    await workspaceShown(first);
    await first.context().close();

    const page = await freshPage();
    await page.goto(link);
    const toast = page.getByRole("alert").filter({ hasText: LINK_USED });
    await toast.waitFor();
    expect(await page.getByRole("button", { name: "Send my link" }).isVisible()).toBe(true);
    expect(new URL(page.url()).pathname).toBe("/");
    expect(new URL(page.url()).search).toBe("");
    await expectAccessible(page);
    await toast.getByRole("button", { name: "Dismiss" }).click();
    expect(await toast.count()).toBe(0);
    await page.context().close();
  });

  test("/welcome without a link starts up as usual and keeps its address", async () => {
    const page = await freshPage();
    await page.goto(running.service.origin + "/welcome?account=none");
    await page.getByRole("button", { name: "Send my link" }).waitFor();
    expect(new URL(page.url()).pathname).toBe("/welcome");
    await page.context().close();
  });

  test("the link screen: a text that is no link, a used link, then the link with spaces around it", async () => {
    const page = await freshPage();
    await page.goto(running.service.origin + "/");
    await page.getByRole("button", { name: "Send my link" }).waitFor();
    await expectAccessible(page);
    const person = newPerson();
    const link = await requestLinkOnScreen(page, running.service, person);
    await expect.poll(() => page.locator(".signin__lead").textContent()).toBe(
      `We sent a link to ${person.email}. Open the link on this computer, or paste it here — no password.`,
    );
    const field = page.getByLabel("Link from the email");
    // After "Send my link" the focus waits in the field the link goes into.
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute("name"))).toBe("link");
    await expectAccessible(page);
    const error = page.locator(".signin__error");

    await field.fill("hello there");
    await page.getByRole("button", { name: "Open my workspace" }).click();
    await expect.poll(() => error.textContent()).toBe(
      "That doesn't look like the link from the email. Copy the whole link and paste it here.",
    );

    await field.fill(running.service.origin + "/welcome?t=0000&account=x");
    await page.getByRole("button", { name: "Open my workspace" }).click();
    await expect.poll(() => error.textContent()).toBe(LINK_USED);

    await expectAccessible(page);

    // The fields keep their values across the two modes; the focus goes to the address.
    await page.getByRole("button", { name: "Send a new link" }).click();
    expect(await page.getByLabel("Email", { exact: true }).inputValue()).toBe(person.email);
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute("name"))).toBe("email");
    expect(await page.getByLabel("Your name", { exact: true }).inputValue()).toBe(person.name);
    await page.getByRole("button", { name: "I already have a link" }).click();

    await field.fill(`   ${link}  `);
    await page.getByRole("button", { name: "Open my workspace" }).click();
    await workspaceShown(page);
    await page.context().close();
  });

  test("the request carries the form, the seat band and a referral code kept across a reload; Sending… while it runs", async () => {
    const page = await freshPage();
    await page.route("**/api/start", async (route) => {
      await new Promise((resolve) => setTimeout(resolve, 400));
      await route.continue();
    });
    await page.goto(running.service.origin + "/?ref=FRIEND-7");
    await page.getByRole("button", { name: "Send my link" }).waitFor();
    await page.goto(running.service.origin + "/");
    const person = newPerson();
    await page.getByLabel("Your name", { exact: true }).fill(person.name);
    await page.getByLabel("Email", { exact: true }).fill(person.email);
    const larger = page.getByRole("button", { name: "3+" });
    await larger.click();
    expect(await larger.getAttribute("aria-pressed")).toBe("true");
    expect(await page.getByRole("button", { name: "1–2" }).getAttribute("aria-pressed")).toBe("false");
    const sent = page.waitForRequest("**/api/start");
    await page.getByRole("button", { name: "Send my link" }).click();
    const busy = page.getByRole("button", { name: "Sending…" });
    await busy.waitFor();
    expect(await busy.isDisabled()).toBe(true);
    expect((await sent).postDataJSON()).toEqual({
      name: person.name,
      org_name: "",
      email: person.email,
      seat_band: "3+",
      ref: "FRIEND-7",
    });
    await page.getByRole("heading", { name: "Check your email." }).waitFor();
    await page.context().close();
  });

  test("a refused request and a lost connection each show their line", async () => {
    const page = await freshPage();
    await page.goto(running.service.origin + "/");
    await page.getByLabel("Your name", { exact: true }).fill("Dana");
    // Longer than any mailbox can be: the browser's own check lets it by, the web API refuses it.
    await page.getByLabel("Email", { exact: true }).fill(`${"d".repeat(250)}@example.com`);
    await page.getByRole("button", { name: "Send my link" }).click();
    await expect.poll(() => page.locator(".signin__error").textContent()).toBe(
      "That didn't go through. Check the address and try once more.",
    );
    await page.route("**/api/start", (route) => route.abort("connectionrefused"));
    await page.getByLabel("Email", { exact: true }).fill("dana@example.com");
    await page.getByRole("button", { name: "Send my link" }).click();
    await expect.poll(() => page.locator(".signin__error").textContent()).toBe(
      "Can't reach Verdane right now. Check the connection and try again.",
    );

    // A link check that gets no answer is a lost connection too, not a bad link.
    const link = await requestLinkDirectly(running.service, newPerson());
    await page.route("**/auth/v1/verify", (route) => route.abort("connectionrefused"));
    await page.getByRole("button", { name: "I already have a link" }).click();
    await page.getByLabel("Link from the email").fill(link);
    await page.getByRole("button", { name: "Open my workspace" }).click();
    await expect.poll(() => page.locator(".signin__error").textContent()).toBe(
      "Can't reach Verdane right now. Check the connection and try again.",
    );
    expect(await page.getByRole("button", { name: "Open my workspace" }).isEnabled()).toBe(true);
    await page.context().close();
  });

  test("sign out returns to the sign-in screen and ends the session", async () => {
    const page = await freshPage();
    await signIn(page, running.service);
    await page.getByRole("button", { name: "Sign out" }).click();
    await page.getByRole("button", { name: "Send my link" }).waitFor();
    expect(await page.evaluate(() => window.localStorage.getItem("tessary.auth"))).toBeNull();
    await page.context().close();
  });
});
