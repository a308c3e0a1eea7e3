// The viewer's zoom: starts at 1, steps by 1.5 and stays within 0.5 and 8.
export const minZoom = 0.5;
export const maxZoom = 8;
const step = 1.5;

export function zoomIn(zoom: number): number {
  return Math.min(maxZoom, zoom * step);
}

export function zoomOut(zoom: number): number {
  return Math.max(minZoom, zoom / step);
}

// Going to a focus raises the zoom to at least 2.
export function focusZoom(zoom: number): number {
  return Math.max(2, zoom);
}

// The zoom as a whole percentage, e.g. 150%.
export function zoomText(zoom: number): string {
  return `${Math.round(zoom * 100)}%`;
}
