import type { DownloadEvent } from "../api";

// The update card's state machine; events that do not fit the current state leave it as it is.
export type UpdateState =
  | { kind: "idle" }
  | { kind: "checking" }
  | { kind: "upToDate" }
  | { kind: "available"; version: string; notes: string | null }
  | { kind: "downloading"; version: string; notes: string | null; total: number | null; received: number }
  | { kind: "readyToRestart"; version: string }
  | { kind: "error"; message: string };

export type UpdateAction =
  | { type: "check" }
  | { type: "checked"; version: string | null; notes: string | null }
  | { type: "download" }
  | { type: "downloadEvent"; event: DownloadEvent }
  | { type: "downloaded" }
  | { type: "failed"; message: string }
  | { type: "reset" };

export const idleUpdate: UpdateState = { kind: "idle" };

function onDownloadEvent(state: UpdateState, event: DownloadEvent): UpdateState {
  if (event.event === "Started") {
    if (state.kind !== "available" && state.kind !== "downloading") return state;
    return { kind: "downloading", version: state.version, notes: state.notes, total: event.data.contentLength, received: 0 };
  }
  if (state.kind !== "downloading") return state;
  if (event.event === "Progress") return { ...state, received: state.received + event.data.chunkLength };
  return { kind: "readyToRestart", version: state.version };
}

export function updateReducer(state: UpdateState, action: UpdateAction): UpdateState {
  switch (action.type) {
    case "check":
      return { kind: "checking" };
    case "checked":
      return action.version === null
        ? { kind: "upToDate" }
        : { kind: "available", version: action.version, notes: action.notes?.trim() || null };
    case "download":
      return state.kind === "available" ? { ...state, kind: "downloading", total: null, received: 0 } : state;
    case "downloadEvent":
      return onDownloadEvent(state, action.event);
    case "downloaded":
      return state.kind === "downloading" ? { kind: "readyToRestart", version: state.version } : state;
    case "failed":
      return { kind: "error", message: action.message };
    case "reset":
      return idleUpdate;
  }
}

// None while the size is unknown or zero.
export function downloadPercent(total: number | null, received: number): number | null {
  if (!total) return null;
  return Math.min(100, Math.max(0, Math.round((received / total) * 100)));
}
