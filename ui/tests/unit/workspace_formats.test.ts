import { describe, expect, test } from "vitest";
import { formatElapsedLong } from "../../src/workspace/elapsed";
import { isPdf, runDisplayName } from "../../src/workspace/is_pdf";
import { refusalOf } from "../../src/workspace/file_refusal";
import { runAnnouncement } from "../../src/workspace/run_steps";
import { planSetCount, planSetLine, planSetLineText } from "../../src/workspace/plan_set_line";
import type { StoredPlanSet, VersionRecord } from "../../src/records/stored_plan_set";

describe("elapsed time, long format", () => {
  test.each([
    [0, "0.0 s"],
    [12345, "12.3 s"],
    [59900, "59.9 s"],
    // Just under a minute rounds to seconds only from 60000 ms on.
    [59990, "60.0 s"],
    [60000, "1 min 0 s"],
    [119600, "2 min 0 s"],
    [125000, "2 min 5 s"],
    [3_599_500, "60 min 0 s"],
  ])("%i ms → %s", (ms, text) => {
    expect(formatElapsedLong(ms)).toBe(text);
  });
});

describe("isPdf", () => {
  test.each([
    ["PLAN.PDF", "", true],
    ["plan.pdf", "application/pdf", true],
    ["scan", "application/pdf", true],
    ["plan.pdf.zip", "application/zip", false],
    ["notes.txt", "text/plain", false],
    ["plan.pdfx", "", false],
  ])("%s (%s) → %s", (name, type, accepted) => {
    expect(isPdf({ name, type })).toBe(accepted);
  });

  test.each([
    [{ name: "Site.txt", type: "text/plain", size: 40 }, "Site.txt isn't a PDF. Tessary reads plan sets saved as PDF."],
    [{ name: "Lot F.pdf", type: "application/pdf", size: 0 }, "Lot F.pdf is empty. There is nothing in it to read."],
    [{ name: "", type: "", size: 0 }, "That file isn't a PDF. Tessary reads plan sets saved as PDF."],
    [{ name: "Lot F.pdf", type: "", size: 1 }, null],
  ])("a dropped %j is refused with %j", (file, line) => {
    expect(refusalOf(file)).toBe(line);
  });

  test("the run's display name drops one final .pdf in any case", () => {
    expect(runDisplayName("Lakeside Lot F.pdf")).toBe("Lakeside Lot F");
    expect(runDisplayName("SET.PDF.PDF")).toBe("SET.PDF");
    expect(runDisplayName("scan")).toBe("scan");
  });
});

function version(n: number, sheets: number, conflicts: number): VersionRecord {
  return {
    n,
    createdAt: "2026-03-05T12:00:00.000Z",
    elapsedMs: 1000,
    result: {
      sheets: Array.from({ length: sheets }, () => ({})),
      conflicts: Array.from({ length: conflicts }, () => ({})),
    } as unknown as VersionRecord["result"],
    files: [],
    folder: null,
    site: null,
    delivered: true,
  };
}

function planSet(createdAt: string, versions: VersionRecord[]): StoredPlanSet {
  return { id: "a", accountId: "acc", name: "Set", fileName: "Set.pdf", bytes: 1, createdAt, versions };
}

describe("plan-set list line", () => {
  test("date in local time, counts of the last version, plural for every count", () => {
    // Noon local time stays the same day in every time zone the runner may have.
    const created = new Date(2026, 2, 5, 12).toISOString();
    const line = planSetLine(planSet(created, [version(1, 14, 0), version(2, 1, 1)]));
    expect(planSetLineText(line)).toBe("Mar 5 · 1 sheets · 1 conflicts");
    expect(line.flagged).toBe(true);
  });

  test("a plan set without versions counts 0 and is not flagged", () => {
    const line = planSetLine(planSet(new Date(2026, 11, 24, 12).toISOString(), []));
    expect(planSetLineText(line)).toBe("Dec 24 · 0 sheets · 0 conflicts");
    expect(line.flagged).toBe(false);
  });

  test("a date that is not a time leaves the date out rather than showing Invalid Date", () => {
    expect(planSetLineText(planSetLine(planSet("not a date", [version(1, 3, 2)])))).toBe("3 sheets · 2 conflicts");
  });

  test("the list head counts plan sets", () => {
    expect([0, 1, 2].map(planSetCount)).toEqual(["0 plan sets", "1 plan set", "2 plan sets"]);
  });
});

describe("what the run's live region says", () => {
  test.each([
    [{ step: "read", message: "Reading sheet 3 of 14", fraction: 0.2 }, "Lot F: Read every sheet"],
    [{ step: "video", message: "Filming sheet 9", fraction: 0.7 }, "Lot F: Record the walkthrough"],
    [{ step: "done", message: "Delivered" }, "Lot F: Delivered"],
  ] as const)("%j", (stage, text) => {
    expect(runAnnouncement("Lot F", stage)).toBe(text);
  });
});
