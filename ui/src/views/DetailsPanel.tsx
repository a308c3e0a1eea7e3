// The details panel while a version is shown: the picked item or conflict, else the run.
import { fileKey, type DeliverableName, type StoredPlanSet, type VersionRecord } from "../records/stored_plan_set";
import { getFile, type AccessToken } from "../services/engine";
import { ConflictPanel } from "./ConflictPanel";
import { savedCopyName } from "./deliverables";
import { DELIVERABLE_MIME_TYPES, isDesktop, revealFolder, saveFile } from "../app/host";
import { ItemPanel } from "./ItemPanel";
import { backToRun, showLocation, type Picking } from "./picking";
import { RunPanel } from "./RunPanel";

export interface DetailsPanelProps {
  planSet: Pick<StoredPlanSet, "id" | "name">;
  version: VersionRecord;
  picking: Picking;
  onPicking(update: (picking: Picking) => Picking): void;
  accessToken: AccessToken;
}

export function DetailsPanel({ planSet, version, picking, onPicking, accessToken }: DetailsPanelProps) {
  const result = version.result;
  const selection = picking.selection;
  const back = () => onPicking(backToRun);
  if (selection?.kind === "item") {
    const item = result.items.find((candidate) => candidate.n === selection.n);
    if (item)
      return <ItemPanel item={item} onBack={back} onShow={(location) => onPicking((p) => showLocation(p, location, "gold"))} />;
  }
  if (selection?.kind === "conflict") {
    const conflict = result.conflicts.find((candidate) => candidate.id === selection.id);
    if (conflict)
      return (
        <ConflictPanel conflict={conflict} onBack={back} onShow={(location) => onPicking((p) => showLocation(p, location, "flag"))} />
      );
  }
  const save = async (fileName: DeliverableName) => {
    // A deliverable the store cannot give back is not saved.
    const bytes = await getFile(accessToken, fileKey(planSet.id, version.n, fileName)).catch(() => null);
    if (bytes) await saveFile(savedCopyName(planSet.name, version.n, fileName), bytes, DELIVERABLE_MIME_TYPES[fileName]);
  };
  return (
    <RunPanel
      result={result}
      version={version}
      desktop={isDesktop()}
      onConflicts={() => onPicking((p) => ({ ...p, view: "conflicts" }))}
      onSave={(fileName) => void save(fileName)}
      onReveal={(folder) => void revealFolder(folder)}
    />
  );
}
