import { describe, expect, test } from "vitest";
import { safeFileName } from "../../src/app/file_names";

describe("a name made safe for a file", () => {
  test.each([
    ["Lot 7: \"North/South\" <Phase 2>", "Lot 7 North South Phase 2"],
    ["  Lakeside\tLot F  ", "Lakeside Lot F"],
    ["a|b*c?d\\e", "a b c d e"],
    ["..", "Plan set"],
    ["///", "Plan set"],
    ["x".repeat(90), "x".repeat(80)],
  ])("%j gives %j", (name, safe) => {
    expect(safeFileName(name)).toBe(safe);
  });
});
