// What changed between two versions of the plan set: the one-line verdict, the counts by kind,
// then the sheets, counts, conflicts and totals that moved. Every entry links to its spot on the
// newer version's sheet (the older one's for what is gone), and a revised sheet or a changed
// count can be shown side by side in both versions.
import type { ReactNode } from "react";
import type { Comparison, ConflictChange, ItemChange, SheetChange } from "../records/comparison";
import type { LocationRecord as Location } from "../records/takeoff_result";
import { countsByKind, countText, itemName } from "./compare_texts";
import { locationLabel } from "./format";

// A spot in one of the two versions.
export interface VersionSpot {
  n: number;
  location: Location;
}

// The same sheet of both versions, each shown at a spot.
export interface SpotPair {
  older: VersionSpot;
  newer: VersionSpot;
}

export interface CompareViewProps {
  comparison: Comparison;
  older: number;
  newer: number;
  // The spot of a whole sheet (its middle) in a version; null when that version has no such page.
  sheetSpot(n: number, page: number): Location | null;
  onShow(spot: VersionSpot): void;
  onSideBySide(pair: SpotPair): void;
}

const sheetWords: Record<SheetChange["change"], string> = {
  added: "Added",
  removed: "Removed",
  revised: "Revised",
  unchanged: "Unchanged",
  unchecked: "Not checked",
};
const itemWords: Record<ItemChange["change"], string> = { changed: "Changed", new: "New", gone: "Gone" };
const conflictWords: Record<ConflictChange["change"], string> = { new: "New", resolved: "Resolved", open: "Still open" };

function ShowButton({ label, spot, onShow }: { label: string; spot: VersionSpot | null; onShow(spot: VersionSpot): void }) {
  if (!spot) return null;
  return (
    <button type="button" className="link" onClick={() => onShow(spot)}>
      {label}
    </button>
  );
}

interface ChangeLinksProps {
  older: number;
  newer: number;
  newerSpot: VersionSpot | null;
  olderSpot: VersionSpot | null;
  // Whether the entry also links to the older version (what is gone from the newer).
  showOlder: boolean;
  onShow(spot: VersionSpot): void;
  // Absent where the two versions' places are not offered side by side.
  onSideBySide?: (pair: SpotPair) => void;
}

// An entry's links: its place on the newer version, on the older one when it is gone from the
// newer, and both side by side when both exist.
function ChangeLinks({ older, newer, newerSpot, olderSpot, showOlder, onShow, onSideBySide }: ChangeLinksProps) {
  return (
    <span className="change__links">
      <ShowButton label={`Show on v${newer}`} spot={newerSpot} onShow={onShow} />
      {showOlder ? <ShowButton label={`Show on v${older}`} spot={olderSpot} onShow={onShow} /> : null}
      {onSideBySide && newerSpot && olderSpot ? (
        <button type="button" className="link" onClick={() => onSideBySide({ older: olderSpot, newer: newerSpot })}>
          Side by side
        </button>
      ) : null}
    </span>
  );
}

function Entry({ kind, word, children }: { kind: string; word: string; children: ReactNode }) {
  return (
    <li className={`change change--${kind}`}>
      <span className={`change__kind change__kind--${kind}`}>{word}</span>
      {children}
    </li>
  );
}

export function CompareView({ comparison, older, newer, sheetSpot, onShow, onSideBySide }: CompareViewProps) {
  const c = comparison;
  const sheetChanges = c.sheets.filter((s) => s.change !== "unchanged");
  const unchanged = c.sheets.length - sheetChanges.length;
  const settled = c.conflicts.filter((k) => k.change !== "open");
  const totals = c.totals.filter((t) => t.changed);
  const spotIn = (n: number, location: Location | null | undefined): VersionSpot | null =>
    location ? { n, location } : null;
  return (
    <div className="compare" aria-label={`Changes from v${older} to v${newer}`}>
      <h2 className="compare__title">
        Changes from v{older} to v{newer}
      </h2>
      <p className="compare__line">
        {c.before.fileName} ({c.before.sheets} sheets) against {c.after.fileName} ({c.after.sheets} sheets)
      </p>
      <p className={`compare__headline compare__headline--${c.verdict}`}>{c.headline}.</p>
      {c.verdict === "changes" ? (
        <ul className="compare__counts" aria-label="Changes by kind">
          {countsByKind(c.counts).map((text) => (
            <li key={text} className="compare__count">
              {text}
            </li>
          ))}
        </ul>
      ) : null}
      {c.verdict === "different" ? (
        <p className="compare__none">
          The two sets share too few sheets for their counts and conflicts to be compared. Check that the right two
          files were run under one name.
        </p>
      ) : (
        <>
          {sheetChanges.length > 0 || unchanged > 0 ? (
            <section className="compare__section" aria-label="Sheets">
              <h3 className="compare__heading">Sheets</h3>
              <ul className="compare__list">
                {sheetChanges.map((s) => {
                  const newerSpot = s.after ? spotIn(newer, sheetSpot(newer, s.after.page)) : null;
                  const olderSpot = s.before ? spotIn(older, sheetSpot(older, s.before.page)) : null;
                  return (
                    <Entry key={`${s.change}-${s.before?.page ?? ""}-${s.after?.page ?? ""}`} kind={s.change} word={sheetWords[s.change]}>
                      <span className="change__what">
                        {(s.after ?? s.before)?.label} {s.title}
                      </span>
                      <ChangeLinks
                        older={older}
                        newer={newer}
                        newerSpot={newerSpot}
                        olderSpot={olderSpot}
                        showOlder={s.change === "removed"}
                        onShow={onShow}
                        onSideBySide={onSideBySide}
                      />
                    </Entry>
                  );
                })}
              </ul>
              {unchanged > 0 ? <p className="compare__quiet">{unchanged} {unchanged === 1 ? "sheet" : "sheets"} unchanged.</p> : null}
            </section>
          ) : null}
          {c.items.length > 0 ? (
            <section className="compare__section" aria-label="Counts">
              <h3 className="compare__heading">Counts</h3>
              <ul className="compare__list">
                {c.items.map((i) => {
                  const newerSpot = spotIn(newer, i.after?.loc);
                  const olderSpot = spotIn(older, i.before?.loc);
                  return (
                    <Entry key={`${i.change}-${i.before?.n ?? ""}-${i.after?.n ?? ""}`} kind={i.change} word={itemWords[i.change]}>
                      <span className="change__what">{itemName(i)}</span>
                      <span className="change__values">
                        {i.before ? countText(i.before) : "—"} → {i.after ? countText(i.after) : "—"}
                      </span>
                      <span className="change__where">{locationLabel((i.after ?? i.before)!.loc)}</span>
                      <ChangeLinks
                        older={older}
                        newer={newer}
                        newerSpot={newerSpot}
                        olderSpot={olderSpot}
                        showOlder={i.change === "gone"}
                        onShow={onShow}
                        onSideBySide={onSideBySide}
                      />
                    </Entry>
                  );
                })}
              </ul>
            </section>
          ) : null}
          {c.conflicts.length > 0 ? (
            <section className="compare__section" aria-label="Conflicts">
              <h3 className="compare__heading">Conflicts</h3>
              <ul className="compare__list">
                {settled.map((k) => (
                  <Entry key={`${k.change}-${k.before?.id ?? ""}-${k.after?.id ?? ""}`} kind={k.change} word={conflictWords[k.change]}>
                    <span className="change__what">{k.headline}</span>
                    <ChangeLinks
                      older={older}
                      newer={newer}
                      newerSpot={spotIn(newer, k.after?.loc)}
                      olderSpot={spotIn(older, k.before?.loc)}
                      showOlder={k.change === "resolved"}
                      onShow={onShow}
                    />
                  </Entry>
                ))}
              </ul>
              {c.counts.conflictsOpen > 0 ? (
                <p className="compare__quiet">
                  {c.counts.conflictsOpen} {c.counts.conflictsOpen === 1 ? "conflict is" : "conflicts are"} still open.
                </p>
              ) : null}
            </section>
          ) : null}
          {totals.length > 0 ? (
            <section className="compare__section" aria-label="Totals">
              <h3 className="compare__heading">Totals</h3>
              <ul className="compare__list">
                {totals.map((t) => (
                  <li key={t.category} className="change">
                    <span className="change__what">{t.label}</span>
                    <span className="change__values">
                      {t.before || "not shown"} → {t.after || "not shown"}
                    </span>
                  </li>
                ))}
              </ul>
            </section>
          ) : null}
        </>
      )}
      {c.notes.map((note) => (
        <p key={note} className="compare__note">
          {note}
        </p>
      ))}
    </div>
  );
}
