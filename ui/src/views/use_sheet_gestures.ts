// The viewer's stage as a plan viewer handles it: a drag pans (the pointer is captured, so the
// drag goes on outside the stage), two fingers pinch to zoom, Ctrl/⌘ + wheel (a trackpad's
// pinch too) zooms about the pointer, and a press that does not move is a click.
import { useEffect, useRef, useState, type RefObject } from "react";
import type { Point } from "./sheet_turns";
import { wheelFactor } from "./zoom";

export interface SheetGestures {
  // Zooms by `factor`; the sheet's point under `from` (stage pixels) ends up under `to`.
  zoomAbout(factor: number, from: Point, to: Point): void;
  // A press that did not move, at a stage point.
  click(at: Point): void;
  // The person moved the view: what the viewer framed for them is theirs now.
  moved(): void;
}

// A press that moves less than this many pixels is still a click.
const clickSlop = 4;

interface Drag {
  pointer: number;
  start: Point;
  scroll: Point;
  moved: boolean;
}

// A point of the stage's visible area, from a pointer's position in the window.
function stagePoint(stage: HTMLElement, clientX: number, clientY: number): Point {
  const box = stage.getBoundingClientRect();
  return { x: clientX - box.left - stage.clientLeft, y: clientY - box.top - stage.clientTop };
}

function midpoint(a: Point, b: Point): Point {
  return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
}

// Whether the stage is being dragged, for the cursor.
export function useSheetGestures(stage: RefObject<HTMLDivElement | null>, gestures: SheetGestures): boolean {
  const latest = useRef(gestures);
  latest.current = gestures;
  const [dragging, setDragging] = useState(false);

  useEffect(() => {
    const element = stage.current;
    if (!element) return;
    const pointers = new Map<number, Point>();
    let drag: Drag | null = null;

    const down = (event: PointerEvent) => {
      if (event.pointerType === "mouse" && event.button !== 0) return;
      const at = stagePoint(element, event.clientX, event.clientY);
      // The scroll bars keep their own dragging.
      if (at.x > element.clientWidth || at.y > element.clientHeight) return;
      try {
        element.setPointerCapture(event.pointerId);
      } catch {
        // A pointer the browser no longer knows moves nothing.
      }
      element.focus({ preventScroll: true });
      pointers.set(event.pointerId, at);
      if (pointers.size === 1) {
        drag = { pointer: event.pointerId, start: at, scroll: { x: element.scrollLeft, y: element.scrollTop }, moved: false };
      } else if (drag) {
        // A second finger makes it a pinch, never a click.
        drag.moved = true;
      }
    };

    const move = (event: PointerEvent) => {
      const before = pointers.get(event.pointerId);
      if (!before || !drag) return;
      const at = stagePoint(element, event.clientX, event.clientY);
      if (pointers.size >= 2) {
        const [first, second] = [...pointers.keys()];
        const other = pointers.get(first === event.pointerId ? (second as number) : (first as number));
        pointers.set(event.pointerId, at);
        if (!other) return;
        const spreadBefore = Math.hypot(before.x - other.x, before.y - other.y);
        const spreadNow = Math.hypot(at.x - other.x, at.y - other.y);
        if (spreadBefore > 0 && spreadNow > 0)
          latest.current.zoomAbout(spreadNow / spreadBefore, midpoint(before, other), midpoint(at, other));
        return;
      }
      pointers.set(event.pointerId, at);
      const dx = at.x - drag.start.x;
      const dy = at.y - drag.start.y;
      if (!drag.moved && Math.hypot(dx, dy) < clickSlop) return;
      if (!drag.moved) {
        drag.moved = true;
        setDragging(true);
        latest.current.moved();
      }
      element.scrollTo(drag.scroll.x - dx, drag.scroll.y - dy);
    };

    const up = (event: PointerEvent) => {
      if (!pointers.delete(event.pointerId)) return;
      if (pointers.size > 0) {
        // One finger of a pinch lifted: the other drags on from where it is.
        const [pointer, at] = [...pointers.entries()][0] as [number, Point];
        drag = { pointer, start: at, scroll: { x: element.scrollLeft, y: element.scrollTop }, moved: true };
        return;
      }
      const ended = drag;
      drag = null;
      setDragging(false);
      if (event.type === "pointerup" && ended && !ended.moved)
        latest.current.click(stagePoint(element, event.clientX, event.clientY));
    };

    const wheel = (event: WheelEvent) => {
      if (!event.ctrlKey && !event.metaKey) return;
      // Not the page's own zoom: the sheet's.
      event.preventDefault();
      const at = stagePoint(element, event.clientX, event.clientY);
      latest.current.zoomAbout(wheelFactor(event.deltaY, event.deltaMode), at, at);
    };

    element.addEventListener("pointerdown", down);
    element.addEventListener("pointermove", move);
    element.addEventListener("pointerup", up);
    element.addEventListener("pointercancel", up);
    element.addEventListener("wheel", wheel, { passive: false });
    return () => {
      element.removeEventListener("pointerdown", down);
      element.removeEventListener("pointermove", move);
      element.removeEventListener("pointerup", up);
      element.removeEventListener("pointercancel", up);
      element.removeEventListener("wheel", wheel);
    };
  }, [stage]);

  return dragging;
}
