import { useLocalBackendTestBuild, useProviderSettings } from "../../client/api";
import { useSessionStore } from "../../client/sessionStore";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { useLocalBackendHealth } from "./chatApi";

export type BackendBadge = "offline" | "connected" | "local" | null;

// Which back-end badge the header shows: the hosted back end's health in development and test
// builds, else the local-mode note while the local model answers. Signed in, a turn goes to the
// cloud whatever the active provider, so the privacy note shows only while the turn stays here
// (and not before the session is known).
export function useBackendBadge(): BackendBadge {
  const runtimeMode = useSessionStore((s) => s.runtimeMode);
  const providers = useProviderSettings();
  const testBuild = useLocalBackendTestBuild().data === true;
  const session = useCloudSession();
  const watched = runtimeMode === "development" || testBuild;
  const health = useLocalBackendHealth(watched);
  const healthy = health.error !== null ? false : health.data === null ? null : health.data === true;
  const local = providers.data?.activeProvider === "ollama";

  if (watched) return healthy === null ? null : healthy ? "connected" : "offline";
  return local && !session.loading && !isCloudActive(session) ? "local" : null;
}
