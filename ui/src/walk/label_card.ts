// A label card: title, value and an optional note on a dark card with a gold edge and bar,
// measured first so that many cards can share one texture.
import { gold, sansFamily } from "./walk_type";

export interface LabelText {
  title: string;
  value: string;
  note?: string;
}

export interface CardSize {
  width: number;
  height: number;
}

const fill = "rgba(11,11,11,0.86)";
const titleColour = "#F7F4EC";
const noteColour = "#A8A296";

// Every label of the walk is drawn at twice its nominal pixel size.
export const cardScale = 2;

function fonts(s: number) {
  return {
    margin: 18 * s,
    title: 30 * s,
    value: 27 * s,
    note: 21 * s,
  };
}

export function measureLabelCard(context: CanvasRenderingContext2D, text: LabelText, s = cardScale): CardSize {
  const f = fonts(s);
  context.font = `500 ${f.title}px ${sansFamily}`;
  let widest = context.measureText(text.title).width;
  context.font = `400 ${f.value}px ${sansFamily}`;
  widest = Math.max(widest, context.measureText(text.value).width);
  if (text.note) {
    context.font = `400 ${f.note}px ${sansFamily}`;
    widest = Math.max(widest, context.measureText(text.note).width);
  }
  const lines = 1.15 * f.title + 1.2 * f.value + (text.note ? 1.2 * f.note : 0);
  return { width: Math.ceil(widest + 2 * f.margin), height: Math.ceil(2 * f.margin + lines) };
}

// Draws the card with its top-left corner at (left, top), `size` as measured.
export function drawLabelCard(
  context: CanvasRenderingContext2D,
  text: LabelText,
  size: CardSize,
  left = 0,
  top = 0,
  s = cardScale,
): void {
  const f = fonts(s);
  const line = 2 * s;
  context.save();
  context.translate(left, top);
  context.fillStyle = fill;
  context.fillRect(0, 0, size.width, size.height);
  context.strokeStyle = gold;
  context.lineWidth = line;
  context.strokeRect(line / 2, line / 2, size.width - line, size.height - line);
  context.fillStyle = gold;
  context.fillRect(0, 0, 5 * s, size.height);
  context.textBaseline = "top";
  context.textAlign = "left";
  context.fillStyle = titleColour;
  context.font = `500 ${f.title}px ${sansFamily}`;
  context.fillText(text.title, f.margin, f.margin);
  const valueTop = f.margin + 1.15 * f.title;
  context.fillStyle = gold;
  context.font = `400 ${f.value}px ${sansFamily}`;
  context.fillText(text.value, f.margin, valueTop);
  if (text.note) {
    context.fillStyle = noteColour;
    context.font = `400 ${f.note}px ${sansFamily}`;
    context.fillText(text.note, f.margin, valueTop + 1.2 * f.value);
  }
  context.restore();
}
