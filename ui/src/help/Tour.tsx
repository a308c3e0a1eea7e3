// The tour over the workspace: a frame around the current mark's element and the card beside
// it. Only the card takes clicks; the rest of the window stays usable under it.
import { useEffect, useId, useLayoutEffect, useRef, useState } from "react";
import { cardPlace, cardWidth, fittedTop, type CardPlace } from "./tour_card_place";
import { tourMarks } from "./tour_marks";
import "../styles/help.css";

export interface TourProps {
  mark: number;
  onNext(): void;
  onDone(): void;
}

// The element's box in the window, measured when its mark comes up and not again while it stays
// (scrolling or resizing does not move the card). An element scrolled out of its area (the
// deliverables low in the details panel) is brought into view first.
function measure(target: string): CardPlace {
  const element = document.querySelector(`[data-tour="${target}"]`);
  if (element && element.getClientRects().length > 0) element.scrollIntoView({ block: "nearest", inline: "nearest" });
  const box = element?.getBoundingClientRect() ?? null;
  return cardPlace(box, { width: window.innerWidth, height: window.innerHeight });
}

export function Tour({ mark, onNext, onDone }: TourProps) {
  const current = tourMarks[mark] ?? tourMarks[0];
  const [place, setPlace] = useState<CardPlace | null>(null);
  const card = useRef<HTMLElement>(null);
  const done = useRef<HTMLButtonElement>(null);
  // "Next" leaves with the last mark; the focus it had goes on to "Done".
  const focusDone = useRef(false);
  const last = mark >= tourMarks.length - 1;
  const titleId = useId();

  // Measured once the page's fonts are in: a box measured while they load moves when they arrive.
  useLayoutEffect(() => {
    if (!current) return;
    if (document.fonts.status === "loaded") {
      setPlace(measure(current.target));
      return;
    }
    let live = true;
    void document.fonts.ready.then(() => {
      if (live) setPlace(measure(current.target));
    });
    return () => {
      live = false;
    };
  }, [current]);

  // Once the card is laid out at its place, a card taller than the room below is lifted to fit.
  useLayoutEffect(() => {
    const height = card.current?.offsetHeight;
    if (!place || height === undefined) return;
    const top = fittedTop(place.top, height, window.innerHeight);
    if (top !== place.top) setPlace({ ...place, top });
  }, [place]);

  useEffect(() => {
    if (last && focusDone.current) done.current?.focus();
    focusDone.current = false;
  }, [last]);

  if (!current || !place) return null;
  return (
    <div className="tour" role="dialog" aria-label="Getting started">
      {place.frame && (
        <div
          className="tour__frame"
          aria-hidden="true"
          style={{ left: place.frame.left, top: place.frame.top, width: place.frame.width, height: place.frame.height }}
        />
      )}
      <section className="tour__card" ref={card} aria-labelledby={titleId} style={{ left: place.left, top: place.top, width: cardWidth }}>
        <p className="tour__count">
          {mark + 1} of {tourMarks.length}
        </p>
        <h2 className="tour__title" id={titleId}>
          {current.title}
        </h2>
        <p className="tour__body">{current.body}</p>
        <div className="tour__buttons">
          <button type="button" className="button" ref={done} onClick={onDone}>
            Done
          </button>
          {!last && (
            <button
              type="button"
              className="button button--primary"
              onClick={() => {
                focusDone.current = mark + 1 >= tourMarks.length - 1;
                onNext();
              }}
            >
              Next
            </button>
          )}
        </div>
      </section>
    </div>
  );
}
