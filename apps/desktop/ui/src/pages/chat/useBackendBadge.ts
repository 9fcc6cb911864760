import { useEffect, useState } from "react";
import { api } from "../../client/api";
import { useSessionStore } from "../../client/sessionStore";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { chatApi } from "./chatApi";

export type BackendBadge = "offline" | "connected" | "local" | null;

// Which back-end badge the header shows: the hosted back end's health in development and test
// builds, else the local-mode note while the local model answers. Signed in, a turn goes to the
// cloud whatever the active provider, so the privacy note shows only while the turn stays here
// (and not before the session is known).
export function useBackendBadge(): BackendBadge {
  const runtimeMode = useSessionStore((s) => s.runtimeMode);
  const [local, setLocal] = useState(false);
  const [testBuild, setTestBuild] = useState(false);
  const [healthy, setHealthy] = useState<boolean | null>(null);
  const session = useCloudSession();
  const watched = runtimeMode === "development" || testBuild;

  useEffect(() => {
    let mounted = true;
    api.getProviderSettings().then(
      (settings) => mounted && setLocal(settings.activeProvider === "ollama"),
      () => {},
    );
    api.isLocalBackendTestBuild().then(
      (answer) => mounted && setTestBuild(answer === true),
      () => {},
    );
    return () => {
      mounted = false;
    };
  }, []);

  useEffect(() => {
    if (!watched) return;
    let mounted = true;
    chatApi.checkLocalBackendHealth().then(
      (answer) => mounted && setHealthy(answer === true),
      () => mounted && setHealthy(false),
    );
    return () => {
      mounted = false;
    };
  }, [watched]);

  if (watched) return healthy === null ? null : healthy ? "connected" : "offline";
  return local && !session.loading && !isCloudActive(session) ? "local" : null;
}
