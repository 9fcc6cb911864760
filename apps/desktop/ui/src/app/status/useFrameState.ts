import { useEffect, useState } from "react";
import { create } from "zustand";
import { api } from "../../client/api";
import { useChatStore } from "../../client/chat/chatStore";
import { noteSessionStatus, sessionExpected, useSessionStore } from "../../client/sessionStore";
import type { CloudSessionStatus } from "../../client/types";
import { useMicStore, useSpeechStore } from "../../client/voice/voiceStores";
import { useCloudAway } from "../../refresh/cloudAway";
import { activeProcessesOf, connectionOf, frameStatusOf, notificationsOf } from "./frameStatus";
import { useModelReach } from "./useModelReach";

// Notifications the user dismissed stay away for the rest of the run, even when their
// condition comes back.
interface DismissedStore {
  dismissed: ReadonlySet<string>;
  dismiss: (id: string) => void;
}

export const useDismissedStore = create<DismissedStore>()((set) => ({
  dismissed: new Set(),
  dismiss: (id) => set((s) => ({ dismissed: new Set([...s.dismissed, id]) })),
}));

function useOnline(): boolean {
  const [online, setOnline] = useState(() => navigator.onLine !== false);
  useEffect(() => {
    const update = () => setOnline(navigator.onLine !== false);
    window.addEventListener("online", update);
    window.addEventListener("offline", update);
    return () => {
      window.removeEventListener("online", update);
      window.removeEventListener("offline", update);
    };
  }, []);
  return online;
}

// Read when the frame mounts and again whenever the signed-in account changes.
function useCloudStatus(): CloudSessionStatus | null {
  const email = useSessionStore((s) => s.email);
  const [status, setStatus] = useState<CloudSessionStatus | null>(null);
  useEffect(() => {
    let mounted = true;
    api.getCloudSessionStatus().then(
      (answer) => {
        noteSessionStatus(answer);
        if (mounted) setStatus(answer);
      },
      () => {},
    );
    return () => {
      mounted = false;
    };
  }, [email]);
  return status;
}

export function useFrameState() {
  const mic = useMicStore((s) => s.micState);
  const micError = useMicStore((s) => s.errorMessage);
  const speech = useSpeechStore((s) => s.speakState);
  const speechError = useSpeechStore((s) => s.errorMessage ?? s.unavailable);
  const dismissed = useDismissedStore((s) => s.dismissed);
  const modelUnreachable = useChatStore((s) => s.modelUnreachableKind !== null);
  const session = useCloudStatus();
  const online = useOnline();
  const cloudAway = useCloudAway();
  useModelReach(session ? session.authenticated : null);
  return {
    status: frameStatusOf(mic, speech, modelUnreachable),
    processes: activeProcessesOf(mic, speech),
    connection: connectionOf(online, session, cloudAway),
    notifications: notificationsOf(micError, speechError, session, dismissed, sessionExpected()),
  };
}

export type FrameState = ReturnType<typeof useFrameState>;
