// The marked-up sheets: a toolbar to page, turn and zoom, and a stage that lays the page out at
// the viewer's scale and draws only the tiles in view, sharper tiles over the coarser ones it
// has. The stage pans by dragging and zooms about the pointer; a click on a marked spot picks it.
import { useCallback, useEffect, useLayoutEffect, useMemo, useReducer, useRef, useState } from "react";
import type { ConflictRecord as Conflict, ItemRecord as Item, SheetRecord as Sheet } from "../records/takeoff_result";
import { preferenceStore } from "../app/web_storage";
import { typingIn } from "../workspace/typing_target";
import { framing, pageLayout, tileRect, tilesInView, viewerPixelRatio, type Rect } from "./tile_layout";
import type { AccessToken } from "../services/engine";
import { fetchOverlayPages, OverlayTiles, type OverlayPages, type PageTile } from "./overlay_tiles";
import { indexPageCount, overlayPageOf, pageEntries, sheetNotesOf } from "./overlay_pages";
import { hitOnSheet, type SheetHit } from "./sheet_hits";
import {
  keepPageTurns,
  nextTurn,
  readPageTurns,
  rectToPaper,
  toPaper,
  toSheet,
  turnTransform,
  withTurns,
  type PageTurns,
  type Point,
} from "./sheet_turns";
import { useSheetGestures } from "./use_sheet_gestures";
import { clampZoom, fitZoom, focusZoom, lowestZoom, maxZoom, zoomText } from "./zoom";
import type { Focus } from "./picking";

export interface OverlayViewerProps {
  planSetId: string;
  n: number;
  sheets: readonly Sheet[];
  items: readonly Item[];
  conflicts: readonly Conflict[];
  focus: Focus | null;
  accessToken: AccessToken;
  onPick(hit: SheetHit): void;
}

const unreadable = "The marked-up sheets could not be shown.";
// Tiles just outside the view are fetched too, so that a short pan finds them ready.
const prefetchMargin = 256;
// The toolbar's and the keys' zoom step.
const zoomStep = 1.5;

interface StageView extends Rect {
  clientWidth: number;
}

// A point of the paper (CSS pixels at `scale`) to keep under a point of the stage once the
// page is laid out again (zoomed or turned).
interface Hold {
  paper: Point;
  scale: number;
  stage: Point;
}

export function OverlayViewer({ planSetId, n, sheets, items, conflicts, focus, accessToken, onPick }: OverlayViewerProps) {
  const [pages, setPages] = useState<OverlayPages | null>(null);
  const [failed, setFailed] = useState(false);
  const [pageIndex, setPageIndex] = useState(0);
  const [zoom, setZoom] = useState(1);
  const [pageTurns, setPageTurns] = useState<PageTurns>(() => readPageTurns(preferenceStore, planSetId, n));
  const [view, setView] = useState<StageView>({ left: 0, top: 0, width: 0, height: 0, clientWidth: 0 });
  const [, tilesArrived] = useReducer((count: number) => count + 1, 0);
  const stage = useRef<HTMLDivElement>(null);
  const tiles = useRef<OverlayTiles | null>(null);
  const focusRef = useRef(focus);
  focusRef.current = focus;
  const zoomRef = useRef(zoom);
  zoomRef.current = zoom;
  const held = useRef<Hold | null>(null);
  // The focus the viewer keeps centred until the person moves the view.
  const keptCentred = useRef<Focus | null>(null);
  const sheetCount = sheets.length;

  // A new version: its page sizes and turns, then its focus's page or the first.
  useEffect(() => {
    const aborts = new AbortController();
    // Tiles that arrive within one frame are drawn by one render.
    let arrivals = 0;
    const arrived = () => {
      if (!arrivals) arrivals = requestAnimationFrame(() => {
        arrivals = 0;
        tilesArrived();
      });
    };
    const source = new OverlayTiles(accessToken, planSetId, n, arrived, () => setFailed(true));
    tiles.current = source;
    setPages(null);
    setFailed(false);
    setPageTurns(readPageTurns(preferenceStore, planSetId, n));
    void fetchOverlayPages(accessToken, planSetId, n, aborts.signal).then((found) => {
      if (aborts.signal.aborted) return;
      if (!found) {
        setFailed(true);
        return;
      }
      const current = focusRef.current;
      setPages(found);
      setPageIndex(current ? overlayPageOf(current.page, sheetCount) : 0);
    });
    return () => {
      aborts.abort();
      cancelAnimationFrame(arrivals);
      source.close();
      tiles.current = null;
    };
  }, [accessToken, planSetId, n, sheetCount]);

  // A new focus: its page, at a zoom of at least 2, kept centred. One picked on the sheet itself
  // stays where the person is looking.
  useLayoutEffect(() => {
    if (!focus || focus.onSheet) return;
    keptCentred.current = focus;
    setPageIndex(overlayPageOf(focus.page, sheetCount));
    setZoom(focusZoom);
  }, [focus, sheetCount]);

  const measure = useCallback(() => {
    const element = stage.current;
    if (!element) return;
    setView({
      left: element.scrollLeft,
      top: element.scrollTop,
      width: element.clientWidth,
      height: element.clientHeight,
      clientWidth: element.clientWidth,
    });
  }, []);

  useLayoutEffect(() => {
    const element = stage.current;
    if (!element) return;
    measure();
    const watcher = new ResizeObserver(measure);
    watcher.observe(element);
    return () => watcher.disconnect();
  }, [measure, pages, failed]);

  const scrollFrame = useRef(0);
  const onScroll = useCallback(() => {
    if (scrollFrame.current) return;
    scrollFrame.current = requestAnimationFrame(() => {
      scrollFrame.current = 0;
      measure();
    });
  }, [measure]);
  useEffect(() => () => cancelAnimationFrame(scrollFrame.current), []);

  const pageCount = pages?.pages.length ?? 0;
  const shown = Math.min(pageIndex, Math.max(0, pageCount - 1));
  const turns = pageTurns[shown] ?? 0;
  const pageSize = pages?.pages[shown];
  const pixelRatio = viewerPixelRatio(window.devicePixelRatio);
  // The stage's width with its 1-pixel border on each side.
  const stageWidth = view.clientWidth + 2;
  const layout = useMemo(
    () => (pageSize && view.clientWidth > 0 ? pageLayout(pageSize, stageWidth, zoom, pixelRatio, turns) : null),
    [pageSize, stageWidth, zoom, pixelRatio, view.clientWidth, turns],
  );
  const preview = useMemo(
    () => (pageSize && view.clientWidth > 0 ? pageLayout(pageSize, stageWidth, 1, pixelRatio, turns) : null),
    [pageSize, stageWidth, pixelRatio, view.clientWidth, turns],
  );
  // The zoom at which the whole sheet fits the stage (a little under its height, so that no
  // scroll bar comes up from rounding).
  const fit = preview ? fitZoom({ height: preview.sheetHeight }, view.height - 2) : 1;
  const sheetLeft = layout ? Math.max(0, (view.clientWidth - layout.sheetWidth) / 2) : 0;
  const onPaper: Rect = layout
    ? rectToPaper({ left: view.left - sheetLeft, top: view.top, width: view.width, height: view.height }, turns, layout)
    : { left: 0, top: 0, width: 0, height: 0 };
  const framed = focus && layout && overlayPageOf(focus.page, sheetCount) === shown ? focus : null;
  const frame = framed && layout ? framing(framed, layout.baseScale, zoom, view, turns, layout) : null;

  const layoutRef = useRef(layout);
  layoutRef.current = layout;
  const turnsRef = useRef(turns);
  turnsRef.current = turns;

  // The paper's point under a point of the stage, as the stage shows it now.
  const paperAt = useCallback((at: Point): Point | null => {
    const element = stage.current;
    const shownLayout = layoutRef.current;
    if (!element || !shownLayout) return null;
    const left = Math.max(0, (element.clientWidth - shownLayout.sheetWidth) / 2);
    return toPaper({ x: element.scrollLeft + at.x - left, y: element.scrollTop + at.y }, turnsRef.current, shownLayout);
  }, []);

  const stageCentre = (): Point => {
    const element = stage.current;
    return { x: (element?.clientWidth ?? 0) / 2, y: (element?.clientHeight ?? 0) / 2 };
  };

  // Zooms to `next`, the paper's point under `from` ending up under `to`.
  const zoomTo = useCallback(
    (next: number, from: Point, to: Point) => {
      keptCentred.current = null;
      const paper = paperAt(from);
      const shownLayout = layoutRef.current;
      if (next === zoomRef.current) {
        stage.current?.scrollBy(from.x - to.x, from.y - to.y);
        return;
      }
      if (paper && shownLayout) held.current = { paper, scale: shownLayout.baseScale, stage: to };
      zoomRef.current = next;
      setZoom(next);
    },
    [paperAt],
  );

  const zoomAbout = (factor: number, from: Point, to: Point) => zoomTo(clampZoom(zoomRef.current * factor, fit), from, to);

  const turn = () => {
    keptCentred.current = null;
    const centre = stageCentre();
    const paper = paperAt(centre);
    if (paper && layout) held.current = { paper, scale: layout.baseScale, stage: centre };
    const next = withTurns(pageTurns, shown, nextTurn(turns));
    setPageTurns(next);
    keepPageTurns(preferenceStore, planSetId, n, next);
  };

  // Lays the page out again: a new focus centred, a zoom or a turn about the point held, a new
  // page from its top-left corner.
  const laidOut = useRef<{ baseScale: number; page: number; turns: number } | null>(null);
  useLayoutEffect(() => {
    const element = stage.current;
    if (!element || !layout) return;
    const before = laidOut.current;
    laidOut.current = { baseScale: layout.baseScale, page: shown, turns };
    const hold = held.current;
    held.current = null;
    if (frame && framed && framed === keptCentred.current) {
      element.scrollTo(frame.scroll.left + sheetLeft, frame.scroll.top);
    } else if (before && before.page === shown && hold) {
      const ratio = layout.baseScale / hold.scale;
      const onSheet = toSheet({ x: hold.paper.x * ratio, y: hold.paper.y * ratio }, turns, layout);
      element.scrollTo(onSheet.x + sheetLeft - hold.stage.x, onSheet.y - hold.stage.y);
    } else if (!before || before.page !== shown) {
      element.scrollTo(0, 0);
    }
    measure();
  }, [framed, shown, layout?.baseScale, turns]);

  const dragging = useSheetGestures(stage, {
    zoomAbout,
    moved: () => {
      keptCentred.current = null;
    },
    click: (at) => {
      const paper = paperAt(at);
      const shownLayout = layoutRef.current;
      if (!paper || !shownLayout) return;
      const perInch = 72 * shownLayout.baseScale;
      const hit = hitOnSheet(items, conflicts, shown - indexPageCount(sheetCount), paper.x / perInch, paper.y / perInch);
      if (hit) onPick(hit);
    },
  });

  // The toolbar's zoom, about the stage's centre.
  const zoomAtCentre = (next: number) => {
    const centre = stageCentre();
    zoomTo(next, centre, centre);
  };
  const zoomedIn = Math.min(maxZoom, zoom * zoomStep);
  const zoomedOut = Math.max(lowestZoom(fit), zoom / zoomStep);

  // "+", "-" and "0" on the whole window zoom in, out and to fit.
  const keyZoom = useRef<(key: string) => boolean>(() => false);
  keyZoom.current = (key) => {
    if (key === "+" || key === "=") zoomAtCentre(zoomedIn);
    else if (key === "-") zoomAtCentre(zoomedOut);
    else if (key === "0") zoomAtCentre(fit);
    else return false;
    return true;
  };
  useEffect(() => {
    const press = (event: KeyboardEvent) => {
      if (event.ctrlKey || event.metaKey || event.altKey || typingIn(event.target)) return;
      if (keyZoom.current(event.key)) event.preventDefault();
    };
    window.addEventListener("keydown", press);
    return () => window.removeEventListener("keydown", press);
  }, []);

  // Ask for the coarse page and the sharp tiles in view; draw every ready tile in view.
  const drawn: { key: string; url: string; rect: Rect }[] = [];
  const wanted: PageTile[] = [];
  let complete = false;
  if (layout && preview && pageSize && pages && tiles.current) {
    const source = tiles.current;
    const whole: Rect = { left: 0, top: 0, width: layout.width, height: layout.height };
    if (preview.scaleText !== layout.scaleText)
      for (const tile of tilesInView(pageSize, preview.scaleText, layout.baseScale, whole, pages.tileSize))
        wanted.push({ ...tile, page: shown });
    for (const tile of tilesInView(pageSize, layout.scaleText, layout.baseScale, onPaper, pages.tileSize, prefetchMargin))
      wanted.push({ ...tile, page: shown });
    const scales = source
      .scalesReady(shown)
      .filter((scale) => scale !== layout.scaleText)
      .sort((a, b) => Number(a) - Number(b));
    for (const scaleText of [...scales, layout.scaleText]) {
      for (const tile of tilesInView(pageSize, scaleText, layout.baseScale, onPaper, pages.tileSize)) {
        const url = source.url({ ...tile, page: shown });
        if (url) drawn.push({ key: `${scaleText}/${tile.col}_${tile.row}`, url, rect: tileRect(pageSize, tile, layout.baseScale, pages.tileSize) });
      }
    }
    complete = tilesInView(pageSize, layout.scaleText, layout.baseScale, onPaper, pages.tileSize).every((tile) =>
      source.has({ ...tile, page: shown }),
    );
  }

  useEffect(() => tiles.current?.want(wanted));

  const entries = useMemo(() => pageEntries(sheets, pageCount), [sheets, pageCount]);
  const notes = sheetNotesOf(sheets, shown);
  const goTo = (index: number) => {
    keptCentred.current = null;
    setPageIndex(Math.max(0, Math.min(pageCount - 1, index)));
  };
  return (
    <section className="viewer" aria-label="Marked-up sheets">
      <div className="viewer__bar">
        <button type="button" className="viewer__button" aria-label="Previous sheet" disabled={shown <= 0} onClick={() => goTo(shown - 1)}>
          Previous
        </button>
        <select className="viewer__sheet" aria-label="Sheet" value={shown} disabled={pageCount === 0} onChange={(e) => goTo(Number(e.target.value))}>
          {entries.map((entry, i) => (
            <option key={i} value={i}>
              {entry}
            </option>
          ))}
        </select>
        <button type="button" className="viewer__button" aria-label="Next sheet" disabled={shown >= pageCount - 1} onClick={() => goTo(shown + 1)}>
          Next
        </button>
        <span className="viewer__spacer" />
        <button
          type="button"
          className="viewer__button viewer__button--square"
          aria-label="Rotate sheet"
          title="Turn the sheet a quarter turn clockwise"
          disabled={!layout}
          onClick={turn}
        >
          <svg width="20" height="20" viewBox="0 0 20 20" fill="none" stroke="currentColor" strokeWidth="1.6" aria-hidden="true">
            <path d="M15.5 10a5.5 5.5 0 1 1-1.6-3.9" strokeLinecap="round" />
            <path d="M14.5 2.5v4h-4" strokeLinecap="round" strokeLinejoin="round" />
          </svg>
        </button>
        <button
          type="button"
          className="viewer__button viewer__button--square"
          aria-label="Zoom out"
          disabled={zoom <= lowestZoom(fit)}
          onClick={() => zoomAtCentre(zoomedOut)}
        >
          −
        </button>
        <span className="viewer__zoom">{zoomText(zoom)}</span>
        <button
          type="button"
          className="viewer__button viewer__button--square"
          aria-label="Zoom in"
          disabled={zoom >= maxZoom}
          onClick={() => zoomAtCentre(zoomedIn)}
        >
          +
        </button>
        <button type="button" className="viewer__button" title="Show the whole sheet (0)" onClick={() => zoomAtCentre(fit)}>
          Fit
        </button>
      </div>
      {notes.length > 0 ? (
        <ul className="viewer__notes" aria-label="Title block notes">
          {notes.map((note) => (
            <li key={note.text} className={note.verify ? "viewer__note viewer__note--verify" : "viewer__note"}>
              {note.verify ? <strong className="tag--verify">VERIFY</strong> : null} {note.text}
            </li>
          ))}
        </ul>
      ) : null}
      <div
        className={`viewer__stage${dragging ? " viewer__stage--dragging" : ""}`}
        ref={stage}
        onScroll={onScroll}
        tabIndex={0}
        role="region"
        aria-label={entries[shown] ?? "Sheet"}
      >
        {failed ? (
          <p className="viewer__message" role="status">
            {unreadable}
          </p>
        ) : layout ? (
          <div className="viewer__turned" style={{ width: layout.sheetWidth, height: layout.sheetHeight }} data-turns={turns}>
            <div
              className="viewer__paper"
              style={{ width: layout.width, height: layout.height, transform: turnTransform(turns, layout) }}
              data-page={shown}
              data-scale={layout.baseScale}
              data-complete={complete}
            >
              {drawn.map((tile) => (
                <img
                  key={tile.key}
                  className="viewer__tile"
                  src={tile.url}
                  alt=""
                  decoding="async"
                  draggable={false}
                  style={{ left: tile.rect.left, top: tile.rect.top, width: tile.rect.width, height: tile.rect.height }}
                />
              ))}
              {frame && framed ? (
                <div
                  className={`viewer__frame viewer__frame--${framed.tone}`}
                  style={{ left: frame.box.left, top: frame.box.top, width: frame.box.width, height: frame.box.height }}
                />
              ) : null}
            </div>
          </div>
        ) : null}
      </div>
    </section>
  );
}
