// What the walk could and could not put on the site, and the notes on how the site was built.
import type { SiteModel } from "../records/site_model";
import { unplacedLines } from "./walk_texts";

export function WalkTruth({ model }: { model: Pick<SiteModel, "placed" | "unplaced" | "notes"> }) {
  const placed = model.placed.length;
  const scheduled = placed + model.unplaced.length;
  const allPlaced = model.unplaced.length === 0;
  return (
    <section className={`walk__truth${allPlaced ? "" : " walk__truth--amber"}`} aria-label="What the walk could place">
      <h2 className="walk__thead">
        What the walk could place <span className="walk__badge">{allPlaced ? "All of it" : "Needs your eye"}</span>
      </h2>
      <p>
        {placed} of {scheduled} rows are on the site.
      </p>
      {allPlaced ? null : (
        <ul className="walk__unplaced">
          {unplacedLines(model.unplaced).map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
      )}
      {model.notes.map((note) => (
        <p key={note} className="walk__note">
          {note}
        </p>
      ))}
    </section>
  );
}
