// "Walk it" opens the full-window walk over the 3D site. The drape is asked for first; the stage
// is built while it arrives and draws its first frame on it, and the frame loop plays the walk
// while the panels around it follow its progress.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import type { PlacedItem, SiteModel } from "../records/site_model";
import { safeFileName } from "../app/file_names";
import { saveFile } from "../app/host";
import { openRecording } from "../services/recordings";
import { requestDrape, type DrapeSource } from "./drape";
import { cutOverlayPixels, flyoverCuts, renderSiteFlyover } from "./flyover";
import { counterRows } from "./running_display";
import { landedItems, walkBeats, walkSeconds } from "./timeline";
import { WalkBar } from "./WalkBar";
import { WalkCounter } from "./WalkCounter";
import { WalkEndPanel } from "./WalkEndPanel";
import { WalkItemCard } from "./WalkItemCard";
import { publishWalk, type OpenWalk } from "./walk_probe";
import { WalkStage } from "./walk_stage";
import { firstFrameText, sourceLine } from "./walk_texts";
import { WalkTruth } from "./WalkTruth";
import "../styles/walk.css";

export interface WalkDialogProps {
  model: SiteModel;
  planSetName: string;
  drape: DrapeSource;
  onClose(): void;
  onQuantityList(): void;
}

const noWebGl = "This computer's web view cannot draw the 3D walk. The counts are all in the schedule.";
const notSaved = "The walk could not be saved.";
const failureShownMs = 6000;

export function WalkDialog({ model, planSetName, drape, onClose, onQuantityList }: WalkDialogProps) {
  const host = useRef<HTMLDivElement>(null);
  const dialog = useRef<HTMLDivElement>(null);
  const stage = useRef<WalkStage | null>(null);
  const [progress, setProgress] = useState(0);
  const [playing, setPlaying] = useState(true);
  const [orbiting, setOrbiting] = useState(false);
  const [selected, setSelected] = useState<PlacedItem | null>(null);
  const [fps, setFps] = useState(0);
  const [firstFrame, setFirstFrame] = useState<number | null>(null);
  const [vex, setVex] = useState<number | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [saving, setSaving] = useState<string | null>(null);
  const savingStop = useRef<AbortController | null>(null);
  const savingCleared = useRef<number | undefined>(undefined);

  const seconds = useMemo(() => walkSeconds(model), [model]);
  const beats = useMemo(() => walkBeats(model, seconds), [model, seconds]);
  const landed = useMemo(() => landedItems(model, beats, progress * seconds), [model, beats, progress, seconds]);
  const placedLanded = useMemo(() => model.placed.filter((item) => landed.has(item.n)).length, [model, landed]);
  const rows = useMemo(() => counterRows(model, landed), [model, landed]);

  useEffect(() => {
    const opened = performance.now();
    const abort = new AbortController();
    let built: WalkStage | null = null;
    let walk: OpenWalk | null = null;
    // The drape is on its way while the scene is built and its shading prepared; the stage waits
    // until the image has been asked for, so that building it does not hold the request back.
    let drapeTime = 0;
    const requested = requestDrape(drape, model.plate, abort.signal);
    const open = async () => {
      const drapeReady = (await requested).arrival.then((bitmap) => {
        drapeTime = performance.now() - opened;
        return bitmap;
      });
      if (abort.signal.aborted || !host.current) {
        void drapeReady.then((bitmap) => bitmap?.close());
        return;
      }
      try {
        built = new WalkStage(host.current, model, {
          onProgress: setProgress,
          onPlaying: setPlaying,
          onOrbiting: setOrbiting,
          onSelect: setSelected,
          onFps: setFps,
        });
      } catch {
        setFailure(noWebGl);
        return;
      }
      const [bitmap] = await Promise.all([drapeReady, built.prepare()]);
      if (abort.signal.aborted) {
        bitmap?.close();
        return;
      }
      built.layDrape(bitmap);
      try {
        built.drawFirstFrame();
      } catch {
        setFailure(noWebGl);
        return;
      }
      stage.current = built;
      setVex(built.site.vex);
      const firstFrameTime = performance.now() - opened;
      setFirstFrame(firstFrameTime / 1000);
      walk = publishWalk(built, { drapeReady: drapeTime, firstFrame: firstFrameTime }, (cut, t, points) =>
        cutOverlayPixels(model, planSetName, cut, t, points),
      );
      built.start();
    };
    void open();
    return () => {
      abort.abort();
      stage.current = null;
      if (built) {
        const left = built.dispose();
        walk?.closed(left);
      }
    };
  }, [model, drape, planSetName]);

  // A save still running when the walk closes is dropped, with its recording.
  useEffect(
    () => () => {
      savingStop.current?.abort();
      window.clearTimeout(savingCleared.current);
    },
    [],
  );

  // Both cuts in turn, each saved as soon as it is made; a failure shows for a while, and a cut
  // saved before it stays saved.
  const saveWalk = async () => {
    const built = stage.current;
    if (!built || saving !== null) return;
    const wasPlaying = playing;
    built.setPlaying(false);
    // The button is about to be disabled; the keys must still reach the dialog.
    if (document.activeElement?.classList.contains("walk__save")) dialog.current?.focus();
    window.clearTimeout(savingCleared.current);
    const stop = new AbortController();
    savingStop.current = stop;
    setSaving(`Saving the ${flyoverCuts[0]?.name ?? ""} cut — 0%`);
    try {
      await built.whenLabelsDrawn();
      for (const cut of flyoverCuts) {
        const video = await renderSiteFlyover(model, built.site, planSetName, cut, setSaving, (shape) => openRecording(drape.accessToken, shape), stop.signal);
        await saveFile(`${safeFileName(planSetName)} — walk ${cut.name}.mp4`, video, "video/mp4");
      }
      setSaving(null);
    } catch (e) {
      if (stop.signal.aborted) return;
      setSaving(e instanceof Error && e.message ? e.message : notSaved);
      savingCleared.current = window.setTimeout(() => setSaving(null), failureShownMs);
    } finally {
      if (!stop.signal.aborted) built.setPlaying(wasPlaying);
    }
  };

  useEffect(() => {
    const before = document.activeElement as HTMLElement | null;
    dialog.current?.querySelector<HTMLElement>(".walk__top .walk__x")?.focus();
    return () => before?.focus();
  }, []);

  const playButton = () => {
    if (orbiting) stage.current?.backToFlight();
    else stage.current?.setPlaying(!playing);
  };
  const keyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === "Escape") {
      event.preventDefault();
      onClose();
      return;
    }
    const target = event.target as HTMLElement;
    if (event.key === " " && !target.closest("button, input")) {
      event.preventDefault();
      playButton();
    }
  };

  return (
    <div className="walk" role="dialog" aria-modal="true" aria-label="Walk the takeoff" tabIndex={-1} ref={dialog} onKeyDown={keyDown}>
      <div className="walk__stage" ref={host}>
        {failure ? <p className="walk__failure">{failure}</p> : null}
      </div>
      <header className="walk__top">
        <div>
          <p className="walk__name">{planSetName}</p>
          <p className="walk__src" title={sourceLine(model, vex)}>
            {sourceLine(model, vex)}
          </p>
        </div>
        <button type="button" className="walk__x" aria-label="Close the walk" onClick={onClose}>
          Close
        </button>
      </header>
      <p className="walk__hint">Drag to turn it · scroll to zoom · click any item</p>
      <WalkTruth model={model} />
      <WalkCounter landed={placedLanded} placed={model.placed.length} fps={fps} rows={rows} />
      {selected ? <WalkItemCard item={selected} onClose={() => setSelected(null)} /> : null}
      {progress >= 1 ? (
        <WalkEndPanel
          planSetName={planSetName}
          counts={model.counts}
          onQuantityList={onQuantityList}
          onPlayAgain={() => stage.current?.playAgain()}
        />
      ) : null}
      <WalkBar
        progress={progress}
        seconds={seconds}
        playing={playing}
        orbiting={orbiting}
        saving={saving !== null}
        onPlayButton={playButton}
        onScrub={(value) => stage.current?.scrubTo(value)}
        onSave={() => void saveWalk()}
      />
      {saving !== null ? (
        <p className="walk__saving" role="status">
          {saving}
        </p>
      ) : null}
      {firstFrame !== null ? <p className="sr-only">{firstFrameText(firstFrame)}</p> : null}
    </div>
  );
}
