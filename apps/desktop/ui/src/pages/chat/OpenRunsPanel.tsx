import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useChatStore } from "../../client/chat/chatStore";
import type { OpenRun } from "../../client/chatTypes";
import { useSessionStore } from "../../client/sessionStore";
import { useVoiceActionsStore } from "../../client/voice/voiceStores";
import { useLatestRequest } from "../../refresh/useLatestRequest";
import { chatApi } from "./chatApi";
import { openConversation } from "./ConversationList";
import { toolStepLabels } from "./turnStepText";

const runningPollMs = 2000;

// The signed-in account's tasks that wait or were interrupted, to be continued rather than typed
// again (which would start a second task and do the finished steps once more).
export function OpenRunsPanel() {
  const email = useSessionStore((s) => s.email);
  return email ? <OpenRunsOfAccount key={email} /> : null;
}

// Built anew for each account, so the list, the failure and the runs put aside belong to one.
function OpenRunsOfAccount() {
  const { t } = useTranslation("chat");
  const streaming = useChatStore((s) => s.isStreaming);
  const actions = useVoiceActionsStore((s) => s.actions);
  const [runs, setRuns] = useState<OpenRun[]>([]);
  const [failed, setFailed] = useState(false);
  const [putAside, setPutAside] = useState<ReadonlySet<string>>(new Set());
  const [resuming, setResuming] = useState<string | null>(null);
  const request = useLatestRequest();

  const load = useCallback(() => {
    void request.start(
      chatApi.agentOpenRuns(),
      (listed) => {
        setRuns(listed);
        setFailed(false);
      },
      () => setFailed(true),
    );
  }, [request]);

  // An answer after the panel went is not shown.
  useEffect(() => request.drop, [request]);

  // On mounting, and each time a turn stops streaming.
  useEffect(() => {
    if (!streaming) {
      setResuming(null);
      load();
    }
  }, [streaming, load]);

  // A run this page did not start runs on (the page was reloaded during it): looked at again
  // until it is over, and then the open conversation shows the answer it stored.
  const runningHere = runs.some((run) => run.running);
  const wasRunning = useRef(false);
  useEffect(() => {
    if (runningHere) {
      wasRunning.current = true;
      const again = window.setTimeout(load, runningPollMs);
      return () => window.clearTimeout(again);
    }
    if (wasRunning.current) {
      wasRunning.current = false;
      const open = useChatStore.getState().activeConversationId;
      if (open !== null && !useChatStore.getState().isStreaming) void openConversation(open);
    }
  }, [runs, runningHere, load]);

  const shown = runs.filter((run) => !putAside.has(run.runId));
  if (!failed && shown.length === 0) return null;
  return (
    <section className="mv-open-runs" aria-label={t("openRuns.listLabel")}>
      {failed && (
        <div className="mv-open-run mv-open-run--failed">
          <p>{t("openRuns.loadFailed")}</p>
          <button type="button" className="mv-button mv-button--secondary" onClick={load}>
            {t("openRuns.retry")}
          </button>
        </div>
      )}
      {shown.map((run) => (
        <article key={run.runId} className="mv-open-run">
          <h3 className="mv-open-run__title">{t("openRuns.title")}</h3>
          <p className="mv-open-run__prompt">„{run.prompt}“</p>
          <p className="mv-open-run__status">{statusLine(run, t)}</p>
          {run.completedEffects > 0 && <p className="mv-open-run__done">{t("openRuns.done", { count: run.completedEffects })}</p>}
          <div className="mv-open-run__buttons">
            <button
              type="button"
              className="mv-button mv-button--primary"
              disabled={streaming || !actions || run.running}
              onClick={() => {
                setResuming(run.runId);
                void actions?.resumeRun(run.runId);
              }}
            >
              {streaming && resuming === run.runId ? t("openRuns.resuming") : t("openRuns.resume")}
            </button>
            <button
              type="button"
              className="mv-button mv-button--ghost"
              onClick={() => setPutAside((aside) => new Set([...aside, run.runId]))}
            >
              {t("openRuns.later")}
            </button>
          </div>
          <p className="mv-open-run__note">{t("openRuns.retypeNote")}</p>
        </article>
      ))}
    </section>
  );
}

function statusLine(run: OpenRun, t: (key: string, options?: Record<string, unknown>) => string): string {
  if (run.running) return t("openRuns.running");
  if (run.unresolvedEffect) return t("openRuns.unresolved", { tool: toolStepLabels[run.unresolvedEffect] ?? run.unresolvedEffect });
  if (run.pending.length > 0) return t("openRuns.waiting", { count: run.pending.length });
  return t("openRuns.interrupted");
}
