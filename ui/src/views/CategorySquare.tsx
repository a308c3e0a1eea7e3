// A small square in a category's colour.
import { categoryInfo, cssColor } from "./categories";

export function CategorySquare({ category }: { category: string }) {
  return <span className="swatch" aria-hidden="true" style={{ background: cssColor(categoryInfo(category).color) }} />;
}
