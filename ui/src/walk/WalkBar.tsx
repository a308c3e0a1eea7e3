// The walk's bottom strip: play or pause (or back to the flight), the scrub slider, the time and
// saving the walk as video.
import { walkTime } from "./walk_texts";

export interface WalkBarProps {
  progress: number;
  seconds: number;
  playing: boolean;
  orbiting: boolean;
  saving: boolean;
  onPlayButton(): void;
  onScrub(progress: number): void;
  onSave(): void;
}

const scrubSteps = 1000;

export function WalkBar({ progress, seconds, playing, orbiting, saving, onPlayButton, onScrub, onSave }: WalkBarProps) {
  const label = orbiting ? "Back to the flight" : playing ? "Pause" : "Play";
  return (
    <div className="walk__bar">
      <button type="button" className="walk__button walk__play" onClick={onPlayButton}>
        {label}
      </button>
      <input
        type="range"
        className="walk__scrub"
        aria-label="Scrub the walk"
        min={0}
        max={scrubSteps}
        step={1}
        value={Math.round(progress * scrubSteps)}
        onChange={(event) => onScrub(Number(event.currentTarget.value) / scrubSteps)}
      />
      <span className="walk__time">{walkTime(progress * seconds, seconds)}</span>
      <button type="button" className="walk__button walk__save" disabled={saving} onClick={onSave}>
        {saving ? "Saving…" : "Save the walk"}
      </button>
    </div>
  );
}
