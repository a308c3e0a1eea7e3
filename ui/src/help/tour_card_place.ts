// Where the tour's card and frame go for the current mark's element, measured once per mark.
export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface CardPlace {
  left: number;
  top: number;
  // The frame around the element: 4 px outside its box; none when the element is not on screen.
  frame: Box | null;
}

export const cardWidth = 320;
const frameMargin = 4;
const gapBelowElement = 10;
const roomAtBottom = 190;
const roomAtRight = 340;
const edgeMargin = 12;
const halfCardHeight = 80;

// An element that is absent, has no size (hidden) or lies wholly outside the window is not on
// the screen.
function onScreen(box: Box | null, window: { width: number; height: number }): box is Box {
  if (!box || box.width <= 0 || box.height <= 0) return false;
  return box.left < window.width && box.top < window.height && box.left + box.width > 0 && box.top + box.height > 0;
}

export function cardPlace(element: Box | null, window: { width: number; height: number }): CardPlace {
  if (!onScreen(element, window))
    return { left: window.width / 2 - cardWidth / 2, top: window.height / 2 - halfCardHeight, frame: null };
  return {
    top: Math.min(element.top + element.height + gapBelowElement, window.height - roomAtBottom),
    left: Math.max(edgeMargin, Math.min(element.left, window.width - roomAtRight)),
    frame: {
      left: element.left - frameMargin,
      top: element.top - frameMargin,
      width: element.width + 2 * frameMargin,
      height: element.height + 2 * frameMargin,
    },
  };
}

// The card's top lifted so that a card taller than the room the rule leaves below it is not cut
// off at the window's bottom edge (never above the top margin).
export function fittedTop(top: number, cardHeight: number, windowHeight: number): number {
  return Math.max(edgeMargin, Math.min(top, windowHeight - cardHeight - edgeMargin));
}
