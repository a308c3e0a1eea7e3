// The shown version in plain words: its counts and its five files to download.
import { useState } from "react";
import type { AccessToken } from "../services/engine";
import { EngineError, getFile } from "../services/engine";
import { DELIVERABLE_MIME_TYPES, saveFile } from "../app/host";
import { fileKey, type StoredPlanSet, type VersionRecord } from "../records/stored_plan_set";
import { formatElapsedLong } from "./elapsed";
import { formatBytes } from "./file_size";

export interface VersionSummaryProps {
  token: AccessToken;
  set: StoredPlanSet;
  version: VersionRecord;
}

const longDate = new Intl.DateTimeFormat("en-US", { month: "short", day: "numeric", year: "numeric", hour: "numeric", minute: "2-digit" });

export function VersionSummary({ token, set, version }: VersionSummaryProps) {
  const [failure, setFailure] = useState<string | null>(null);
  const result = version.result;
  const verify = result.items.filter((item) => item.status === "VERIFY").length;

  const download = async (name: (typeof version.files)[number]["name"]) => {
    setFailure(null);
    try {
      const bytes = await getFile(token, fileKey(set.id, version.n, name));
      if (!bytes) throw new EngineError(`${name} is not on this computer any more.`);
      await saveFile(name, bytes, DELIVERABLE_MIME_TYPES[name]);
    } catch (e) {
      setFailure(e instanceof EngineError ? e.message : `${name} could not be downloaded. Try again.`);
    }
  };

  return (
    <section className="summary">
      <header className="summary__head">
        <h1 className="summary__title">{set.name}</h1>
        <p className="summary__meta">
          v{version.n} · {longDate.format(new Date(version.createdAt))} · read in{" "}
          <span className="num">{formatElapsedLong(version.elapsedMs)}</span>
        </p>
      </header>
      <dl className="summary__counts">
        <div className="summary__count">
          <dt>Sheets</dt>
          <dd className="num">{result.sheets.length}</dd>
        </div>
        <div className="summary__count">
          <dt>Items</dt>
          <dd className="num">{result.items.length}</dd>
          {verify > 0 && <span className="summary__aside">{verify} to verify</span>}
        </div>
        <div className={`summary__count${result.conflicts.length > 0 ? " summary__count--flag" : ""}`}>
          <dt>Conflicts</dt>
          <dd className="num">{result.conflicts.length}</dd>
        </div>
      </dl>
      {result.conflicts.length > 0 && (
        <ol className="summary__conflicts">
          {result.conflicts.slice(0, 5).map((c) => (
            <li key={c.id}>
              <span className="badge num">{c.id}</span> {c.headline}.
            </li>
          ))}
          {result.conflicts.length > 5 && (
            <li className="summary__more">and {result.conflicts.length - 5} more in Discrepancies.md.</li>
          )}
        </ol>
      )}
      <h2 className="summary__files-title">The five files</h2>
      <ul className="summary__files">
        {version.files.map((file) => (
          <li key={file.name} className="summary__file">
            <span className="summary__file-name">{file.name}</span>
            <span className="summary__file-size num">{formatBytes(file.bytes)}</span>
            <button type="button" className="button summary__download" onClick={() => void download(file.name)}>
              Download<span className="visually-hidden"> {file.name}</span>
            </button>
          </li>
        ))}
      </ul>
      {failure !== null && (
        <p className="summary__failure" role="alert">
          {failure}
        </p>
      )}
    </section>
  );
}
