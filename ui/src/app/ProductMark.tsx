// The product mark: an ink tile with four mosaic pieces, the first in gold (the same drawing as
// the 256-pixel brand PNG, as a vector so it is sharp at every size).
export function ProductMark({ size, className }: { size: number; className?: string }) {
  return (
    <svg className={className} width={size} height={size} viewBox="0 0 256 256" aria-hidden="true" focusable="false">
      <rect width="256" height="256" rx="56" fill="#141414" />
      <rect x="48" y="48" width="72" height="72" rx="10" fill="#b08d3f" />
      <rect x="136" y="48" width="72" height="72" rx="10" fill="#f7f4ec" />
      <rect x="48" y="136" width="72" height="72" rx="10" fill="#f7f4ec" />
      <rect x="136" y="136" width="72" height="72" rx="10" fill="#f7f4ec" />
    </svg>
  );
}
