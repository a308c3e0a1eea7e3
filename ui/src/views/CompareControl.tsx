// The tabs row's Compare control: picks the other version of the plan set to compare the shown
// one with. Only offered when the set has two or more versions.
export interface CompareControlProps {
  shownN: number;
  versions: readonly number[];
  comparingWith: number | null;
  onCompare(n: number): void;
}

export function CompareControl({ shownN, versions, comparingWith, onCompare }: CompareControlProps) {
  const others = versions.filter((n) => n !== shownN);
  if (others.length === 0) return null;
  return (
    <label className={`compare-control${comparingWith !== null ? " compare-control--on" : ""}`}>
      <span className="compare-control__label">Compare</span>
      <select
        className="compare-control__select"
        value={comparingWith ?? ""}
        onChange={(event) => onCompare(Number(event.currentTarget.value))}
      >
        {comparingWith === null ? (
          <option value="" disabled>
            with…
          </option>
        ) : null}
        {others.map((n) => (
          <option key={n} value={n}>
            v{shownN} with v{n}
          </option>
        ))}
      </select>
    </label>
  );
}
