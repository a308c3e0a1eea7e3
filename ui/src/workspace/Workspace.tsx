// The one screen after sign-in: the plan sets, a run in progress, and the shown version.
import { useCallback, useEffect, useReducer, useRef } from "react";
import type { SignedIn } from "../app/signed_in";
import type { RunOutcome, RunStage } from "../records/run_stage";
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
import { RunView } from "./RunView";
import { isFirstUse, mainScreen, shownPlanSet, shownResult, shownVersion } from "./shown";
import { TopBar } from "./TopBar";
import { usePhone } from "./use_phone";
import { useWindowDrop } from "./use_window_drop";
import { useWorkspaceKeys } from "./use_workspace_keys";
import { WhatComesBack } from "./WhatComesBack";
import { DetailsPanel } from "../views/DetailsPanel";
import type { Picking } from "../views/picking";
import { ResultViews } from "../views/ResultViews";
import { receiveOpenedFiles } from "../app/host";
import { preferenceStore } from "../app/web_storage";
import { HelpView } from "../help/HelpView";
import { Tour } from "../help/Tour";
import { tourSeen } from "../help/tour_completion";
import { useTourCompletion } from "../help/use_tour_completion";
import { escapeTarget, initialWorkspaceState, tourShown, workspaceReducer } from "./workspace_state";
import "../styles/workspace.css";

export interface WorkspaceProps {
  signedIn: SignedIn;
  onSignOut(): Promise<void>;
}

const exampleFailed = "The example set could not be opened. Drop your own plan set instead.";

function failureMessage(e: unknown): string {
  return e instanceof EngineError ? e.message : "The plan set could not be read.";
}

export function Workspace({ signedIn, onSignOut }: WorkspaceProps) {
  const token = useCallback(() => signedIn.accessToken(), [signedIn]);
  const accountId = signedIn.userId;
  const accountName = signedIn.ownerName || signedIn.orgName || "Your account";

  // The tour's completion is read once, when the workspace starts.
  const [state, dispatch] = useReducer(workspaceReducer, preferenceStore, (store) => initialWorkspaceState(tourSeen(store)));
  const { planSets, listed, view, selection, run, pending, retrying, message, itemMode } = state;
  useTourCompletion(state.tour);
  const phone = usePhone();
  const picker = useRef<HTMLInputElement>(null);
  const inspector = useRef<HTMLElement>(null);
  const running = useRef(false);
  // A pick on a phone-width window brings the details panel, below the views, into view.
  const revealDetails = useRef(false);

  const loadPlanSets = useCallback(async () => {
    try {
      dispatch({ type: "listRead", planSets: await listPlanSets(token) });
    } catch {
      dispatch({ type: "listUnread" });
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
        dispatch({
          type: "heldDeliveryFound",
          pending: { id: first.id, displayName: first.name },
          message: pendingMessage(first.answer),
        });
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
        dispatch({ type: "deliveryHeld", pending: { id: outcome.pending, displayName }, message: pendingMessage(outcome.answer) });
        return;
      }
      // The list is read with the choice, so the new plan set shows at once and not the
      // previous one; a list that cannot be read stays as it was.
      const planSets = await listPlanSets(token).catch(() => null);
      dispatch({ type: "delivered", planSets, planSetId: outcome.set.id, n: outcome.version.n });
    },
    [token],
  );

  // Follows a run on the run view to its outcome. Stages can come by the hundred a second while
  // the video is recorded: within a step the screen takes the latest one once a frame, so
  // drawing takes no time from the run; a new step shows at once.
  const followToOutcome = useCallback(
    async (runId: string, displayName: string) => {
      let latest: RunStage | null = null;
      let shownStep = "";
      const show = (stage: RunStage) => dispatch({ type: "stageReported", stage });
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
      dispatch({ type: "runOver" });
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
    dispatch({ type: "runAttached", displayName, startedAt: performance.now() - going.elapsedMs });
    try {
      await followToOutcome(going.run, displayName);
    } catch (e) {
      dispatch({ type: "messageShown", message: failureMessage(e) });
    } finally {
      running.current = false;
      dispatch({ type: "runEnded" });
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
        dispatch({ type: "messageShown", message: alreadyRunning });
        return;
      }
      const refusal = refusalOf(file);
      if (refusal) {
        dispatch({ type: "fileRefused", message: refusal });
        return;
      }
      running.current = true;
      const displayName = runDisplayName(file.name);
      dispatch({ type: "runStarted", displayName, startedAt: performance.now() });
      let runningElsewhere = false;
      try {
        await followToOutcome(await startRun(token, file), displayName);
      } catch (e) {
        dispatch({ type: "messageShown", message: failureMessage(e) });
        runningElsewhere = e instanceof EngineError && e.status === 409;
      } finally {
        running.current = false;
        dispatch({ type: "runEnded" });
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
    dispatch({ type: "retryStarted" });
    try {
      const runId = await retryDelivery(token, pending.id);
      await handleOutcome(await followRun(token, runId), pending.displayName);
    } catch (e) {
      dispatch({ type: "messageShown", message: failureMessage(e) });
    } finally {
      running.current = false;
      dispatch({ type: "retryEnded" });
    }
  }, [pending, retrying, token, handleOutcome]);

  const openExample = useCallback(async () => {
    let file: File;
    try {
      const response = await fetch("/example/Lakeside-LotF.pdf");
      if (!response.ok) throw new Error("example");
      file = new File([await response.blob()], "Lakeside Lot F.pdf", { type: "application/pdf" });
    } catch {
      dispatch({ type: "messageShown", message: exampleFailed });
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
  // A PDF opened with the desktop app runs as a dropped one does.
  useEffect(() => receiveOpenedFiles((file) => void startWith(file)), [startWith]);
  useWorkspaceKeys({
    openPicker,
    showView: (shown) => dispatch({ type: "viewShown", view: shown }),
    // Escape closes the account sheet, else the tour, else the picked item's or conflict's
    // details; from the details panel the focus goes back to what was picked.
    escape: (typing) => {
      const target = escapeTarget(state, typing);
      const inPanel = target === "selection" && (inspector.current?.contains(document.activeElement) ?? false);
      dispatch({ type: "escapePressed", typing });
      if (inPanel) document.querySelector<HTMLElement>(".schedule__row--picked")?.focus();
    },
  });

  const set = shownPlanSet(planSets, state.chosenId);
  const version = shownVersion(set, state.chosenN);
  const result = shownResult(version);
  const firstUse = isFirstUse({ result, running: run !== null, pending: pending !== null, planSets: planSets.length, view });
  const screen = mainScreen({ view, running: run !== null, pending: pending !== null, result });

  const classes = ["app"];
  if (firstUse) classes.push("app--first");
  if (dragging) classes.push("app--drop");
  if (phone) classes.push(itemMode ? "app--phone-item" : "app--phone-list");

  const picking: Picking = { view, selection, focus: state.focus };
  const onPicking = (update: (current: Picking) => Picking) => {
    const next = update(picking);
    if (phone && next.selection && next.selection !== selection) revealDetails.current = true;
    dispatch({ type: "picked", picking: next });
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
      onChoosePlanSet={(id) => dispatch({ type: "planSetChosen", id })}
      onChooseVersion={(n) => dispatch({ type: "versionChosen", n })}
    />
  );

  const goBack = () => {
    dispatch({ type: "backPressed" });
    window.scrollTo(0, 0);
  };
  const showTour = () => dispatch({ type: "tourRestarted" });

  return (
    <div className={classes.join(" ")}>
      <TopBar
        accountName={accountName}
        running={run !== null}
        helpShown={view === "help"}
        onNewPlanSet={openPicker}
        onHelp={() => dispatch({ type: "helpToggled" })}
        onSignOut={() => void signOut()}
        onOpenAccount={() => dispatch({ type: "accountOpened" })}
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
          <MessageLine message={message} onDismiss={() => dispatch({ type: "messageDismissed" })} />
        )}
        {screen === "help" && <HelpView onShowTour={showTour} />}
        {screen === "run" && run && <RunView run={run} />}
        {screen === "pending" && <PendingScreen message={message} retrying={retrying} onRetry={() => void retry()} />}
        {screen === "result" && set && version && (
          <ResultViews
            key={set.id}
            planSet={set}
            version={version}
            onShowVersion={(n) => dispatch({ type: "versionChosen", n })}
            picking={picking}
            onPicking={onPicking}
            accessToken={token}
            walkOpen={state.walkOpen}
            onWalk={() => dispatch({ type: "walkOpened" })}
            onCloseWalk={() => dispatch({ type: "walkClosed" })}
            onQuantityList={() => dispatch({ type: "quantityListFromWalk" })}
          />
        )}
        {screen === "empty" && listed && (
          <EmptyState message={message} onChoose={openPicker} onExample={() => void openExample()} />
        )}
      </main>
      {!firstUse && (
        <aside className="app__inspector" aria-label="Details" data-tour="inspector" ref={inspector}>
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
      {state.accountOpen && (
        <AccountSheet
          name={accountName}
          orgName={signedIn.orgName ?? ""}
          email={signedIn.email}
          onClose={() => dispatch({ type: "accountClosed" })}
          onHelp={() => dispatch({ type: "helpFromAccount" })}
          onShowTour={showTour}
          onSignOut={() => void signOut()}
        />
      )}
      {tourShown(state) && (
        <Tour
          mark={state.tour.mark}
          onNext={() => dispatch({ type: "tourAdvanced" })}
          onDone={() => dispatch({ type: "tourEnded" })}
        />
      )}
    </div>
  );
}
