// The viewer's zoom: starts at 1 (the sheet's width fills the stage), steps by 1.5 and stays
// within 0.5 and 8, or lower when that is what fits a whole tall sheet.
export const minZoom = 0.5;
export const maxZoom = 8;
const step = 1.5;

// The lowest zoom the viewer allows: 0.5, or the fit of a sheet that needs less.
export function lowestZoom(fit: number): number {
  return Math.min(minZoom, fit);
}

export function clampZoom(zoom: number, fit: number): number {
  return Math.min(maxZoom, Math.max(lowestZoom(fit), zoom));
}

export function zoomIn(zoom: number): number {
  return Math.min(maxZoom, zoom * step);
}

export function zoomOut(zoom: number, fit = 1): number {
  return Math.max(lowestZoom(fit), zoom / step);
}

// Going to a focus raises the zoom to at least 2.
export function focusZoom(zoom: number): number {
  return Math.max(2, zoom);
}

// The zoom at which the whole sheet, `sheet` wide and high at zoom 1, fits a stage `height`
// high (its width always fits at zoom 1); never above 1.
export function fitZoom(sheet: { height: number }, height: number): number {
  if (sheet.height <= 0 || height <= 0) return 1;
  return Math.min(1, height / sheet.height);
}

// A wheel turn or a pinch as a zoom factor: a mouse wheel's notch (100 pixels) is about a
// fifth; a trackpad pinch sends many small deltas, so it glides.
export function wheelFactor(deltaY: number, deltaMode: number): number {
  const pixels = deltaMode === 1 ? deltaY * 16 : deltaMode === 2 ? deltaY * 800 : deltaY;
  return Math.exp(-Math.max(-300, Math.min(300, pixels)) * 0.002);
}

// The zoom as a whole percentage, e.g. 150%.
export function zoomText(zoom: number): string {
  return `${Math.round(zoom * 100)}%`;
}
