// Signing a new person in for browser tests, through the real screens or the real mailed link.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect } from "vitest";
import type { Page } from "playwright-core";
import type { Service } from "./service";

export interface Person {
  name: string;
  business: string;
  email: string;
}

let people = 0;

export function newPerson(): Person {
  people += 1;
  const tag = `${Date.now().toString(36)}${people}`;
  return { name: `Dana Reyes ${people}`, business: "Reyes Sitework", email: `dana.${tag}@example.com` };
}

function outbox(service: Service): string {
  return join(service.data, "standin", "outbox");
}

// The names of the messages in the outbox so far.
export function mailsSoFar(service: Service): Set<string> {
  const folder = outbox(service);
  return new Set(existsSync(folder) ? readdirSync(folder).filter((f) => f.endsWith(".eml")) : []);
}

// The sign-in link of the first message to `email` that was not in `before`, waiting for it.
export async function newLinkFor(service: Service, email: string, before: Set<string>): Promise<string> {
  const deadline = Date.now() + 10_000;
  for (;;) {
    for (const file of mailsSoFar(service)) {
      if (before.has(file)) continue;
      const text = readFileSync(join(outbox(service), file), "utf8");
      if (!text.includes(`To: <${email}>`)) continue;
      const link = /http:\/\/\S+\/welcome\?\S+/.exec(text);
      if (link) return link[0];
    }
    if (Date.now() > deadline) throw new Error(`no sign-in link was mailed to ${email}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Fills the sign-in form and sends it; resolves with the mailed link once the screen asks for it.
export async function requestLinkOnScreen(page: Page, service: Service, person: Person): Promise<string> {
  const before = mailsSoFar(service);
  await page.getByLabel("Your name", { exact: true }).fill(person.name);
  await page.getByLabel("Business", { exact: true }).fill(person.business);
  await page.getByLabel("Email", { exact: true }).fill(person.email);
  await page.getByRole("button", { name: "Send my link" }).click();
  await expect.poll(() => page.getByRole("heading", { name: "Check your email." }).count()).toBe(1);
  return newLinkFor(service, person.email, before);
}

// Asks the web API for a link the way the screen does, without the screen.
export async function requestLinkDirectly(service: Service, person: Person): Promise<string> {
  const before = mailsSoFar(service);
  const answer = await fetch(`${service.origin}/api/start`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ name: person.name, org_name: person.business, email: person.email, seat_band: "1-2", ref: null }),
  });
  if (!answer.ok) throw new Error(`the sign-up request was refused (${answer.status})`);
  return newLinkFor(service, person.email, before);
}

export async function workspaceShown(page: Page): Promise<void> {
  await page.locator(".app").first().waitFor({ state: "visible" });
}

// Signs a new person up through the sign-in screens: form, mailed link pasted, workspace.
export async function signUpOnScreen(page: Page, service: Service, person = newPerson()): Promise<Person> {
  await page.goto(service.origin + "/");
  await page.getByRole("button", { name: "Send my link" }).waitFor();
  const link = await requestLinkOnScreen(page, service, person);
  await page.getByLabel("Link from the email").fill(link);
  await page.getByRole("button", { name: "Open my workspace" }).click();
  await workspaceShown(page);
  return person;
}

// The tour's completion entry reads "done" in every page of the page's browser context, so the
// tour does not cover what a test looks at. Tests of the tour itself leave it unseen.
async function tourAlreadySeen(page: Page): Promise<void> {
  await page.context().addInitScript(() => {
    try {
      window.localStorage.setItem("verdane.tessary.coachmarks.v1", "done");
    } catch {
      // A page without a preference store (about:blank) has no tour either.
    }
  });
}

// Signs a person in (a new one unless given) by opening the mailed "/welcome" link directly (the
// quick way for tests that need a signed-in workspace and not the sign-in screens).
export async function signIn(
  page: Page,
  service: Service,
  person = newPerson(),
  { tour }: { tour: "seen" | "unseen" } = { tour: "seen" },
): Promise<Person> {
  if (tour === "seen") await tourAlreadySeen(page);
  const link = await requestLinkDirectly(service, person);
  await page.goto(link);
  await workspaceShown(page);
  return person;
}
