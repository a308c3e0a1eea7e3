// One row per item, as the schedule workbook has them, to read and pick from.
import type { ItemRecord as Item } from "../records/takeoff_result";
import { categoryInfo } from "./categories";
import { CategorySquare } from "./CategorySquare";
import { usNumber } from "./format";

export interface ScheduleViewProps {
  items: readonly Item[];
  pickedN: number | null;
  onPick(item: Item): void;
}

export function VerifyTag() {
  return <span className="tag tag--verify">VERIFY</span>;
}

export function ScheduleView({ items, pickedN, onPick }: ScheduleViewProps) {
  return (
    <div className="schedule">
      <table className="schedule__table">
        <thead>
          <tr>
            <th scope="col">#</th>
            <th scope="col">Mark</th>
            <th scope="col">Type</th>
            <th scope="col">Description</th>
            <th scope="col">Dimensions</th>
            <th scope="col">Spec</th>
            <th scope="col" className="schedule__qty">
              Qty
            </th>
            <th scope="col">Unit</th>
            <th scope="col">Status</th>
            <th scope="col">Sheet</th>
          </tr>
        </thead>
        <tbody>
          {items.map((item) => {
            const modifiers = `${item.status === "VERIFY" ? " schedule__row--verify" : ""}${item.n === pickedN ? " schedule__row--picked" : ""}`;
            return (
              <tr
                key={item.n}
                className={`schedule__row${modifiers}`}
                tabIndex={0}
                aria-selected={item.n === pickedN}
                onClick={() => onPick(item)}
                onKeyDown={(event) => {
                  if (event.key === "Enter") onPick(item);
                }}
              >
                <td className="schedule__n">{item.n}</td>
                <td className="schedule__mark">{item.mark}</td>
                <td className="schedule__type">
                  <CategorySquare category={item.category} /> {categoryInfo(item.category).label}
                </td>
                <td className="schedule__description">{item.description}</td>
                <td>{item.dimensions}</td>
                <td>{item.spec}</td>
                <td className="schedule__qty">{usNumber(item.quantity)}</td>
                <td>{item.unit}</td>
                <td>{item.status === "VERIFY" ? <VerifyTag /> : "Counted"}</td>
                <td>{item.sheets.join(", ")}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
