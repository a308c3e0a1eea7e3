// The product mark: an ink tile with four mosaic pieces, the first in gold.
export function ProductMark({ size = 22 }: { size?: number }) {
  const pieces = [
    [48, 48, "#b08d3f"],
    [136, 48, "#f7f4ec"],
    [48, 136, "#f7f4ec"],
    [136, 136, "#f7f4ec"],
  ] as const;
  return (
    <svg className="mark" width={size} height={size} viewBox="0 0 256 256" aria-hidden="true">
      <rect width="256" height="256" rx="56" fill="#141414" />
      {pieces.map(([x, y, colour]) => (
        <rect key={`${x}-${y}`} x={x} y={y} width="72" height="72" rx="10" fill={colour} />
      ))}
    </svg>
  );
}
