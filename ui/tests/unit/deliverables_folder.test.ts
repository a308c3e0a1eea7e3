import { describe, expect, test } from "vitest";
import { versionFolderPath, joinPath } from "../../src/app/deliverables_folder";

describe("the deliverables folder of a version", () => {
  test.each([
    ["/home/ana/Documents/Tessary", "Lakeside Lot F", 2, "/home/ana/Documents/Tessary/Lakeside Lot F/v2"],
    ["C:\\Users\\ana\\Documents\\Tessary", "Lot 7: \"North/South\" <Phase 2>", 1,
      "C:\\Users\\ana\\Documents\\Tessary\\Lot 7 North South Phase 2\\v1"],
    ["/mixed\\root", "a/b", 3, "/mixed\\root\\a b\\v3"],
    ["/r", "?*:", 1, "/r/Plan set/v1"],
  ])("%s + %j + v%i", (root, name, n, folder) => {
    expect(versionFolderPath(root, name, n)).toBe(folder);
  });

  test("files inside join with the root's separator", () => {
    expect(joinPath("C:\\T\\x\\v1", "Overlay.pdf")).toBe("C:\\T\\x\\v1\\Overlay.pdf");
    expect(joinPath("/t/x/v1", "Overlay.pdf")).toBe("/t/x/v1/Overlay.pdf");
  });
});
