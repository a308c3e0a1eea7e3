// The one screen after sign-in: the plan sets, a run in progress, and the shown version.
import { useCallback, useEffect, useRef, useState } from "react";
import type { SignedIn } from "../app/signed_in";
import type { RunOutcome, RunStage } from "../records/run_stage";
import type { StoredPlanSet } from "../records/stored_plan_set";
import {
  currentRun,
  EngineError,
  followRun,
  listHeldDeliveries,
  listPlanSets,
  retryDelivery,
  startRun,
} from "../services/engine";
import { AccountSheet } from "./AccountSheet";
import { EmptyState } from "./EmptyState";
import { alreadyRunning, refusalOf } from "./file_refusal";
import { runDisplayName } from "./is_pdf";
import { MessageLine } from "./MessageLine";
import { pendingMessage } from "./outcome_message";
import { PendingScreen } from "./PendingScreen";
import { PlanSetRail } from "./PlanSetRail";
import { runAnnouncement } from "./run_steps";
import { RunView, type RunningPlanSet } from "./RunView";
import { isFirstUse, mainScreen, shownPlanSet, shownResult, shownVersion, type View } from "./shown";
import { TopBar } from "./TopBar";
import { usePhone } from "./use_phone";
import { useWindowDrop } from "./use_window_drop";
import { useWorkspaceKeys } from "./use_workspace_keys";
import { WhatComesBack } from "./WhatComesBack";
import { DetailsPanel } from "../views/DetailsPanel";
import type { Focus, Picking, Selection } from "../views/picking";
import { ResultViews } from "../views/ResultViews";
import "../styles/workspace.css";

export interface WorkspaceProps {
  signedIn: SignedIn;
  onSignOut(): Promise<void>;
}

interface PendingDelivery {
  id: string;
  displayName: string;
}

const exampleFailed = "The example set could not be opened. Drop your own plan set instead.";

function failureMessage(e: unknown): string {
  return e instanceof EngineError ? e.message : "The plan set could not be read.";
}

export function Workspace({ signedIn, onSignOut }: WorkspaceProps) {
  const token = useCallback(() => signedIn.accessToken(), [signedIn]);
  const accountId = signedIn.userId;
  const accountName = signedIn.ownerName || signedIn.orgName || "Your account";

  const [planSets, setPlanSets] = useState<StoredPlanSet[]>([]);
  // Whether the list has been read once; until then the empty state waits, so a returning
  // person's list is not preceded by a flash of the first-use screen.
  const [listed, setListed] = useState(false);
  const [chosenId, setChosenId] = useState<string | null>(null);
  const [chosenN, setChosenN] = useState<number | null>(null);
  const [view, setView] = useState<View>("overlay");
  const [selection, setSelection] = useState<Selection>(null);
  const [focus, setFocus] = useState<Focus | null>(null);
  const [run, setRun] = useState<RunningPlanSet | null>(null);
  const [pending, setPending] = useState<PendingDelivery | null>(null);
  const [retrying, setRetrying] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const [itemMode, setItemMode] = useState(false);
  const [accountOpen, setAccountOpen] = useState(false);
  const phone = usePhone();
  const picker = useRef<HTMLInputElement>(null);
  const inspector = useRef<HTMLElement>(null);
  const running = useRef(false);
  // A pick on a phone-width window brings the details panel, below the views, into view.
  const revealDetails = useRef(false);

  const loadPlanSets = useCallback(async () => {
    try {
      setPlanSets(await listPlanSets(token));
    } catch {
      // The list stays as it was.
    } finally {
      setListed(true);
    }
  }, [token]);

  useEffect(() => {
    if (accountId !== "") void loadPlanSets();
  }, [accountId, loadPlanSets]);

  // A delivery still held from an earlier visit (or from before the service restarted) is
  // offered again at once.
  useEffect(() => {
    if (accountId === "") return;
    let current = true;
    listHeldDeliveries(token)
      .then((held) => {
        const first = held[0];
        if (!current || !first || running.current) return;
        setPending((shown) => shown ?? { id: first.id, displayName: first.name });
        setMessage((shown) => shown ?? pendingMessage(first.answer));
      })
      .catch(() => {
        // Without the list nothing is offered; the run's own outcome still is.
      });
    return () => {
      current = false;
    };
  }, [accountId, token]);

  const handleOutcome = useCallback(
    async (outcome: RunOutcome, displayName: string) => {
      if (outcome.pending !== null) {
        setPending({ id: outcome.pending, displayName });
        setMessage(pendingMessage(outcome.answer));
        return;
      }
      // The list is read first, so the new plan set shows at once and not the previous one.
      await loadPlanSets();
      setPending(null);
      setChosenId(outcome.set.id);
      setChosenN(outcome.version.n);
    },
    [loadPlanSets],
  );

  // Follows a run on the run view to its outcome. Stages can come by the hundred a second while
  // the video is recorded: within a step the screen takes the latest one once a frame, so
  // drawing takes no time from the run; a new step shows at once.
  const followToOutcome = useCallback(
    async (runId: string, displayName: string) => {
      let latest: RunStage | null = null;
      let shownStep = "";
      const show = (stage: RunStage) => setRun((current) => (current ? { ...current, stage } : current));
      const outcome = await followRun(token, runId, (stage) => {
        if (stage.step !== shownStep) {
          shownStep = stage.step;
          latest = null;
          show(stage);
          return;
        }
        if (latest === null)
          requestAnimationFrame(() => {
            if (latest) show(latest);
            latest = null;
          });
        latest = stage;
      });
      await handleOutcome(outcome, displayName);
      // A file dropped while it ran was turned away; that is over now.
      setMessage((shown) => (shown === alreadyRunning ? null : shown));
    },
    [token, handleOutcome],
  );

  // A run going on when the page opens, is reloaded or comes to the front (started here before,
  // or in another window) is followed as if it had been started here.
  const attach = useCallback(async () => {
    if (running.current) return;
    const going = await currentRun(token).catch(() => null);
    if (!going || running.current) return;
    running.current = true;
    const displayName = runDisplayName(going.fileName);
    // At phone width the run view comes forward, as for a run started here.
    setItemMode(true);
    setRun({
      displayName,
      stage: { step: "read", message: "Opening the plan set" },
      startedAt: performance.now() - going.elapsedMs,
    });
    try {
      await followToOutcome(going.run, displayName);
    } catch (e) {
      setMessage(failureMessage(e));
    } finally {
      running.current = false;
      setRun(null);
    }
  }, [token, followToOutcome]);

  useEffect(() => {
    if (accountId === "") return;
    void attach();
    const cameBack = () => {
      if (document.visibilityState === "visible") void attach();
    };
    document.addEventListener("visibilitychange", cameBack);
    window.addEventListener("focus", cameBack);
    return () => {
      document.removeEventListener("visibilitychange", cameBack);
      window.removeEventListener("focus", cameBack);
    };
  }, [accountId, attach]);

  const startWith = useCallback(
    async (file: File) => {
      if (running.current) {
        setMessage(alreadyRunning);
        return;
      }
      const refusal = refusalOf(file);
      if (refusal) {
        // The main area comes forward at phone width, so the refusal is seen.
        setItemMode(true);
        setMessage(refusal);
        return;
      }
      running.current = true;
      setItemMode(true);
      setMessage(null);
      setSelection(null);
      setFocus(null);
      setView("overlay");
      const displayName = runDisplayName(file.name);
      setRun({ displayName, stage: { step: "read", message: "Opening the plan set" }, startedAt: performance.now() });
      let runningElsewhere = false;
      try {
        await followToOutcome(await startRun(token, file), displayName);
      } catch (e) {
        setMessage(failureMessage(e));
        runningElsewhere = e instanceof EngineError && e.status === 409;
      } finally {
        running.current = false;
        setRun(null);
      }
      // Another window's run: this one follows it too.
      if (runningElsewhere) void attach();
    },
    [token, followToOutcome, attach],
  );

  // A retry is a run of the service's too: while it goes, a dropped file waits like during a run.
  const retry = useCallback(async () => {
    if (!pending || retrying || running.current) return;
    running.current = true;
    setRetrying(true);
    try {
      const runId = await retryDelivery(token, pending.id);
      await handleOutcome(await followRun(token, runId), pending.displayName);
    } catch (e) {
      setMessage(failureMessage(e));
    } finally {
      running.current = false;
      setRetrying(false);
    }
  }, [pending, retrying, token, handleOutcome]);

  const openExample = useCallback(async () => {
    let file: File;
    try {
      const response = await fetch("/example/Lakeside-LotF.pdf");
      if (!response.ok) throw new Error("example");
      file = new File([await response.blob()], "Lakeside Lot F.pdf", { type: "application/pdf" });
    } catch {
      setMessage(exampleFailed);
      return;
    }
    await startWith(file);
  }, [startWith]);

  const openPicker = useCallback(() => {
    if (!running.current) picker.current?.click();
  }, []);

  const signOut = useCallback(async () => {
    try {
      await onSignOut();
    } finally {
      window.location.reload();
    }
  }, [onSignOut]);

  const dragging = useWindowDrop((file) => void startWith(file));
  useWorkspaceKeys({
    openPicker,
    showView: setView,
    // Escape closes the account sheet, else the picked item's or conflict's details (not while
    // typing, where it clears the field); the focus goes back to what was picked.
    escape: (typing) => {
      if (accountOpen) {
        setAccountOpen(false);
        return;
      }
      if (typing || !selection) return;
      const inPanel = inspector.current?.contains(document.activeElement) ?? false;
      setSelection(null);
      if (inPanel) document.querySelector<HTMLElement>(".schedule__row--picked")?.focus();
    },
  });

  const set = shownPlanSet(planSets, chosenId);
  const version = shownVersion(set, chosenN);
  const result = shownResult(version);
  const firstUse = isFirstUse({ result, running: run !== null, pending: pending !== null, planSets: planSets.length, view });
  const screen = mainScreen({ view, running: run !== null, pending: pending !== null, result });

  const classes = ["app"];
  if (firstUse) classes.push("app--first");
  if (dragging) classes.push("app--drop");
  if (phone) classes.push(itemMode ? "app--phone-item" : "app--phone-list");

  const picking: Picking = { view, selection, focus };
  const onPicking = (update: (current: Picking) => Picking) => {
    const next = update(picking);
    if (phone && next.selection && next.selection !== selection) revealDetails.current = true;
    setView(next.view);
    setSelection(next.selection);
    setFocus(next.focus);
  };

  useEffect(() => {
    if (!revealDetails.current) return;
    revealDetails.current = false;
    inspector.current?.scrollIntoView({ block: "start" });
  }, [selection]);

  // At phone width with item mode off, the list is all the screen shows.
  const listOnly = phone && !itemMode && !firstUse;
  const rail = (
    <PlanSetRail
      planSets={planSets}
      shownId={set?.id ?? null}
      shownN={version?.n ?? null}
      runName={run?.displayName ?? null}
      phone={phone}
      onNewPlanSet={openPicker}
      onChoosePlanSet={(id) => {
        setChosenId(id);
        setChosenN(null);
        setSelection(null);
        setFocus(null);
        setItemMode(true);
      }}
      onChooseVersion={setChosenN}
    />
  );

  const goBack = () => {
    setItemMode(false);
    if (view === "help") setView("overlay");
    window.scrollTo(0, 0);
  };

  return (
    <div className={classes.join(" ")}>
      <TopBar
        accountName={accountName}
        running={run !== null}
        onNewPlanSet={openPicker}
        onSignOut={() => void signOut()}
        onOpenAccount={() => setAccountOpen(true)}
      />
      <input
        ref={picker}
        className="app__picker"
        type="file"
        accept="application/pdf,.pdf"
        hidden
        onChange={(event) => {
          const file = event.currentTarget.files?.[0];
          event.currentTarget.value = "";
          if (file) void startWith(file);
        }}
      />
      {/* At phone width the list is the screen's main content while the main area is away. */}
      {listOnly ? <main className="app__list">{rail}</main> : !firstUse && rail}
      {/* Assistive technology hears the run's steps, not its clock. */}
      <p className="visually-hidden" role="status">
        {run ? runAnnouncement(run.displayName, run.stage) : ""}
      </p>
      <main className="app__doc" hidden={listOnly}>
        {phone && itemMode && !firstUse && (
          <div className="doc__back">
            <button type="button" className="doc__back-button" onClick={goBack}>
              <span aria-hidden="true">‹</span> Plan sets
            </button>
            <span className="doc__back-name">{view === "help" ? "Help" : (set?.name ?? "")}</span>
          </div>
        )}
        {message !== null && (screen === "run" || screen === "result") && (
          <MessageLine message={message} onDismiss={() => setMessage(null)} />
        )}
        {screen === "run" && run && <RunView run={run} />}
        {screen === "pending" && <PendingScreen message={message} retrying={retrying} onRetry={() => void retry()} />}
        {screen === "result" && set && version && (
          <ResultViews
            key={set.id}
            planSet={set}
            version={version}
            onShowVersion={setChosenN}
            picking={picking}
            onPicking={onPicking}
            accessToken={token}
          />
        )}
        {screen === "empty" && listed && (
          <EmptyState message={message} onChoose={openPicker} onExample={() => void openExample()} />
        )}
      </main>
      {!firstUse && (
        <aside className="app__inspector" aria-label="Details" ref={inspector}>
          {result && set && version ? (
            <DetailsPanel planSet={set} version={version} picking={picking} onPicking={onPicking} accessToken={token} />
          ) : (
            <WhatComesBack />
          )}
        </aside>
      )}
      <footer className="app__foot">
        <span />
        <span className="foot__powered">Powered by Verdane</span>
      </footer>
      {dragging && (
        <div className="veil" aria-hidden="true">
          <div className="veil__card">Drop the plan set to start</div>
        </div>
      )}
      {accountOpen && (
        <AccountSheet
          name={accountName}
          orgName={signedIn.orgName ?? ""}
          email={signedIn.email}
          onClose={() => setAccountOpen(false)}
          onSignOut={() => void signOut()}
        />
      )}
    </div>
  );
}
