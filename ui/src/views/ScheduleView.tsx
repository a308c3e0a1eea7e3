// One row per item, as the schedule workbook has them, to read, search, sort and pick from. The
// columns an estimator prices from come first, so they stay in view beside the details panel;
// the rows are one stop for Tab, with the arrow keys moving between them.
import { useRef, useState, type KeyboardEvent } from "react";
import type { ItemRecord as Item } from "../records/takeoff_result";
import { categoryInfo } from "./categories";
import { CategorySquare } from "./CategorySquare";
import { usNumber } from "./format";
import { nextOrder, type ScheduleColumn, type ScheduleOrder } from "./schedule_rows";

export interface ScheduleViewProps {
  // The rows to show, searched and sorted, and how many items there are in all.
  rows: readonly Item[];
  total: number;
  pickedN: number | null;
  search: string;
  order: ScheduleOrder;
  onSearch(search: string): void;
  onOrder(order: ScheduleOrder): void;
  onPick(item: Item): void;
}

export function VerifyTag() {
  return <span className="tag tag--verify">VERIFY</span>;
}

const columns: readonly { column: ScheduleColumn; label: string; className?: string }[] = [
  { column: "n", label: "#" },
  { column: "mark", label: "Mark" },
  { column: "description", label: "Description" },
  { column: "quantity", label: "Qty", className: "schedule__qty" },
  { column: "unit", label: "Unit" },
  { column: "status", label: "Status" },
  { column: "type", label: "Type" },
  { column: "dimensions", label: "Dimensions" },
  { column: "spec", label: "Spec" },
  { column: "sheets", label: "Sheet" },
];

// Rows a Page Up or Page Down moves over.
const pageRows = 10;

// The row a key moves to from row `at` of `count`; null for keys that do not move.
function rowAfterKey(key: string, at: number, count: number): number | null {
  switch (key) {
    case "ArrowDown":
      return Math.min(count - 1, at + 1);
    case "ArrowUp":
      return Math.max(0, at - 1);
    case "PageDown":
      return Math.min(count - 1, at + pageRows);
    case "PageUp":
      return Math.max(0, at - pageRows);
    case "Home":
      return 0;
    case "End":
      return count - 1;
    default:
      return null;
  }
}

export function ScheduleView({ rows, total, pickedN, search, order, onSearch, onOrder, onPick }: ScheduleViewProps) {
  const [activeN, setActiveN] = useState<number | null>(pickedN);
  const body = useRef<HTMLTableSectionElement>(null);
  const holds = (n: number | null) => n !== null && rows.some((item) => item.n === n);
  // The row that takes the Tab stop: the one last moved to, else the picked one, else the first.
  const active = holds(activeN) ? activeN : holds(pickedN) ? pickedN : (rows[0]?.n ?? null);

  const keyDown = (event: KeyboardEvent<HTMLTableRowElement>, at: number, item: Item) => {
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      onPick(item);
      return;
    }
    const next = rowAfterKey(event.key, at, rows.length);
    const target = next === null ? undefined : rows[next];
    if (!target) return;
    event.preventDefault();
    setActiveN(target.n);
    body.current?.querySelector<HTMLElement>(`tr[data-n="${target.n}"]`)?.focus();
  };

  const shown = rows.length === total ? `${total} items` : `${rows.length} of ${total} items`;
  return (
    <div className="schedule">
      <div className="schedule__tools">
        <input
          type="search"
          className="schedule__search"
          aria-label="Search the schedule by mark or description"
          placeholder="Search by mark or description"
          value={search}
          onChange={(event) => onSearch(event.target.value)}
        />
        <span className="schedule__shown" role="status">
          {shown}
        </span>
      </div>
      <div className="schedule__frame">
        <table className="schedule__table">
          <thead>
            <tr>
              {columns.map(({ column, label, className }) => {
                const sorted = order.column === column;
                return (
                  <th key={column} scope="col" className={className} aria-sort={sorted ? order.direction : undefined}>
                    <button type="button" className="schedule__sort" onClick={() => onOrder(nextOrder(order, column))}>
                      {label}
                      <span className="schedule__arrow" aria-hidden="true">
                        {sorted ? (order.direction === "ascending" ? "▲" : "▼") : ""}
                      </span>
                    </button>
                  </th>
                );
              })}
            </tr>
          </thead>
          <tbody ref={body}>
            {rows.map((item, at) => {
              const modifiers = `${item.status === "VERIFY" ? " schedule__row--verify" : ""}${item.n === pickedN ? " schedule__row--picked" : ""}`;
              return (
                <tr
                  key={item.n}
                  data-n={item.n}
                  className={`schedule__row${modifiers}`}
                  tabIndex={item.n === active ? 0 : -1}
                  aria-current={item.n === pickedN ? "true" : undefined}
                  onClick={() => {
                    setActiveN(item.n);
                    onPick(item);
                  }}
                  onKeyDown={(event) => keyDown(event, at, item)}
                >
                  <td className="schedule__n">{item.n}</td>
                  <td className="schedule__mark" title={item.mark}>
                    <span className="schedule__cut">{item.mark}</span>
                  </td>
                  <td className="schedule__description" title={item.description}>
                    <span className="schedule__cut">{item.description}</span>
                  </td>
                  <td className="schedule__qty">{usNumber(item.quantity)}</td>
                  <td>{item.unit}</td>
                  <td>{item.status === "VERIFY" ? <VerifyTag /> : "Counted"}</td>
                  <td className="schedule__type">
                    <CategorySquare category={item.category} /> {categoryInfo(item.category).label}
                  </td>
                  <td>{item.dimensions}</td>
                  <td>{item.spec}</td>
                  <td>{item.sheets.join(", ")}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
        {rows.length === 0 && total > 0 ? (
          <p className="schedule__none">No item’s mark or description holds “{search.trim()}”.</p>
        ) : null}
      </div>
    </div>
  );
}
