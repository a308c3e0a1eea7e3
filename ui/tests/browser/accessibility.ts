// Accessibility faults of what a page shows, as axe-core finds them in the real page: every rule
// axe runs by default, at every impact.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { AxeResults } from "axe-core";
import type { Page } from "playwright-core";
import { expect } from "vitest";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

declare global {
  interface Window {
    axe?: { run(context: Document): Promise<AxeResults> };
  }
}

// One line per fault: the rule, its impact and the elements it names.
export async function accessibilityFaults(page: Page): Promise<string[]> {
  if (!(await page.evaluate(() => window.axe !== undefined))) await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => {
    const axe = window.axe;
    if (!axe) throw new Error("axe-core did not load");
    const { violations } = await axe.run(document);
    return violations.map(
      (v) => `${v.id} (${v.impact ?? "no impact"}): ${v.nodes.map((node) => node.target.join(" ")).join(", ")}`,
    );
  });
}

// Fails with every fault axe-core finds in what the page shows now.
export async function expectAccessible(page: Page): Promise<void> {
  expect(await accessibilityFaults(page)).toEqual([]);
}
