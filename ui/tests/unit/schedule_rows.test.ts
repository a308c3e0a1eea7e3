import { describe, expect, test } from "vitest";
import { matchesSearch, nextOrder, resultOrder, scheduleRows, type ScheduleOrder } from "../../src/views/schedule_rows";
import type { ItemRecord as Item } from "../../src/records/takeoff_result";

function item(n: number, mark: string, description: string, quantity: number, extra: Partial<Item> = {}): Item {
  return {
    key: `k${n}`, mark, category: "drainage", description, dimensions: "", spec: "", quantity, quantityKnown: true,
    work: "new", unit: "EA", sheets: ["C-1"], locs: [], status: "OK", reason: "", source: "tag", n, ...extra,
  };
}

const items = [
  item(1, "CB-10", "Catch basin", 4),
  item(2, "CB-2", "Catch basin, type C", 12),
  item(3, "", "Concrete sidewalk", 1250.5, { unit: "SF", category: "sidewalk", status: "VERIFY" }),
  item(4, "MH-1", "Storm manhole", 2),
  item(5, "cb-3", "Curb inlet", 4),
];
const marks = (rows: Item[]) => rows.map((row) => row.n);

describe("searching the schedule", () => {
  test.each([
    ["", [1, 2, 3, 4, 5]],
    ["cb", [1, 2, 5]],
    ["  CATCH ", [1, 2]],
    ["side", [3]],
    // Only the mark and the description are searched, not the unit or the sheet.
    ["SF", []],
    ["C-1", []],
  ])("“%s” keeps items %j", (search, kept) => {
    expect(marks(scheduleRows(items, search, resultOrder))).toEqual(kept);
    expect(items.filter((i) => matchesSearch(i, search)).map((i) => i.n)).toEqual(kept);
  });
});

describe("sorting the schedule", () => {
  test.each<[ScheduleOrder, number[]]>([
    [resultOrder, [1, 2, 3, 4, 5]],
    [{ column: "n", direction: "descending" }, [5, 4, 3, 2, 1]],
    // Marks read their numbers as numbers and ignore letter case; an item without a mark goes last.
    [{ column: "mark", direction: "ascending" }, [2, 5, 1, 4, 3]],
    [{ column: "mark", direction: "descending" }, [4, 1, 5, 2, 3]],
    // Equal quantities keep the result's order.
    [{ column: "quantity", direction: "ascending" }, [4, 1, 5, 2, 3]],
    [{ column: "quantity", direction: "descending" }, [3, 2, 1, 5, 4]],
    [{ column: "status", direction: "descending" }, [3, 1, 2, 4, 5]],
    [{ column: "type", direction: "ascending" }, [1, 2, 4, 5, 3]],
  ])("%j", (order, expected) => {
    expect(marks(scheduleRows(items, "", order))).toEqual(expected);
  });

  test("a column sorts ascending first, then flips; another column starts ascending again", () => {
    const byMark = nextOrder(resultOrder, "mark");
    expect(byMark).toEqual({ column: "mark", direction: "ascending" });
    expect(nextOrder(byMark, "mark")).toEqual({ column: "mark", direction: "descending" });
    expect(nextOrder(nextOrder(byMark, "mark"), "mark")).toEqual(byMark);
    expect(nextOrder(nextOrder(byMark, "mark"), "quantity")).toEqual({ column: "quantity", direction: "ascending" });
    expect(nextOrder(resultOrder, "n")).toEqual({ column: "n", direction: "descending" });
  });

  test("search and sort together leave the result as it was", () => {
    const copy = [...items];
    expect(marks(scheduleRows(items, "catch", { column: "quantity", direction: "descending" }))).toEqual([2, 1]);
    expect(items).toEqual(copy);
  });
});
