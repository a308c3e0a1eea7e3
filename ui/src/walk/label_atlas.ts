// Label cards packed in rows onto a few large canvases, so that all the walk's labels draw in a
// handful of draw calls instead of one each. Packing only measures; the cards are drawn one at a
// time afterwards, so that the drawing can be spread over the walk's first frames.
import { drawLabelCard, measureLabelCard, type CardSize, type LabelText } from "./label_card";

export interface AtlasSlot {
  page: number;
  // The card's rectangle on its page, in pixels from the top-left corner.
  left: number;
  top: number;
  width: number;
  height: number;
  // The card's own width / height, kept when a card too wide for a page is drawn smaller.
  aspect: number;
}

export interface LabelAtlas {
  // Blank pages of the packed size, until the cards are drawn on them.
  pages: HTMLCanvasElement[];
  slots: AtlasSlot[];
  sizes: CardSize[];
}

// Space between cards, so that the smaller copies the graphics card makes do not bleed.
const gap = 8;

interface Shelf {
  page: number;
  top: number;
  height: number;
  used: number;
}

function drawingContext(canvas: HTMLCanvasElement): CanvasRenderingContext2D {
  const context = canvas.getContext("2d");
  if (!context) throw new Error("This web view cannot draw labels.");
  return context;
}

export function packLabelAtlas(texts: readonly LabelText[], pageSide: number): LabelAtlas {
  const measure = drawingContext(document.createElement("canvas"));
  const sizes: CardSize[] = texts.map((text) => measureLabelCard(measure, text));
  const slots: AtlasSlot[] = [];
  const heights: number[] = [];
  let shelf: Shelf = { page: 0, top: 0, height: 0, used: 0 };
  heights.push(0);
  sizes.forEach((size) => {
    const fit = Math.min(1, (pageSide - gap) / size.width, (pageSide - gap) / size.height);
    const width = Math.floor(size.width * fit);
    const height = Math.floor(size.height * fit);
    if (shelf.used + width + gap > pageSide) shelf = { page: shelf.page, top: shelf.top + shelf.height + gap, height: 0, used: 0 };
    if (shelf.top + height + gap > pageSide) {
      shelf = { page: shelf.page + 1, top: 0, height: 0, used: 0 };
      heights.push(0);
    }
    slots.push({ page: shelf.page, left: shelf.used, top: shelf.top, width, height, aspect: size.width / size.height });
    shelf.used += width + gap;
    shelf.height = Math.max(shelf.height, height);
    heights[shelf.page] = Math.max(heights[shelf.page] ?? 0, shelf.top + height + gap);
  });
  const pages = heights.map((height) => {
    const canvas = document.createElement("canvas");
    canvas.width = pageSide;
    canvas.height = Math.max(1, height);
    return canvas;
  });
  return { pages, slots, sizes };
}

// Draws card i of the atlas into its slot.
export function drawAtlasCard(atlas: LabelAtlas, texts: readonly LabelText[], i: number): void {
  const slot = atlas.slots[i] as AtlasSlot;
  const size = atlas.sizes[i] as CardSize;
  const context = drawingContext(atlas.pages[slot.page] as HTMLCanvasElement);
  context.save();
  context.translate(slot.left, slot.top);
  context.scale(slot.width / size.width, slot.height / size.height);
  drawLabelCard(context, texts[i] as LabelText, size);
  context.restore();
}
