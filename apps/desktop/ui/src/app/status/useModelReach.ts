import { useEffect } from "react";
import { api } from "../../client/api";
import { useChatStore } from "../../client/chat/chatStore";
import { useCloudAwayStore } from "../../refresh/cloudAway";

// While the island warns, it asks this often whether the model answers again.
const warningPeriodMs = 1000;
// A model on this machine can go at any moment, and come back: asked this often all along.
const localPeriodMs = 1500;
const localRoad = "ollama";

const chat = () => useChatStore.getState();

// Keeps the island's word on the model true (`signedIn` null: the session is not read yet, so
// the road is not known). The back end is asked at once, after every turn that ends, when the
// cloud is found away or back, each second while the island warns and every one and a half while
// the model runs here. A remote model that answers is not asked again until a turn ends: every
// question would be a request to the service. Nothing is asked while the window is hidden; a
// question that itself fails says nothing of the model.
export function useModelReach(signedIn: boolean | null): void {
  useEffect(() => {
    if (signedIn === null) return;
    let stopped = false;
    let asking = false;
    let askAgain = false;
    let road: string | null = null;
    let timer: ReturnType<typeof setTimeout> | undefined;

    const schedule = () => {
      clearTimeout(timer);
      const period = chat().modelUnreachableKind !== null ? warningPeriodMs : road === localRoad ? localPeriodMs : null;
      if (period !== null && !stopped) timer = setTimeout(() => void ask(), period);
    };
    const ask = async (): Promise<void> => {
      if (stopped) return;
      if (asking) {
        askAgain = true;
        return;
      }
      clearTimeout(timer);
      if (document.visibilityState === "hidden") return;
      asking = true;
      try {
        const answer = await api.checkAiReach(signedIn);
        if (stopped) return;
        road = answer.road;
        chat().modelReached(answer.reachable);
      } catch {
        // Asked again on the beat, if there is one.
      } finally {
        asking = false;
      }
      if (askAgain) {
        askAgain = false;
        return ask();
      }
      schedule();
    };

    const onVisible = () => {
      if (document.visibilityState !== "hidden") void ask();
    };
    document.addEventListener("visibilitychange", onVisible);
    // A turn ended (its answer, its failure) or the cloud's reach changed.
    const unsubscribeChat = useChatStore.subscribe((now, before) => {
      if ((before.isStreaming && !now.isStreaming) || now.errorSeq !== before.errorSeq) void ask();
      else if ((now.modelUnreachableKind === null) !== (before.modelUnreachableKind === null) && !asking) schedule();
    });
    const unsubscribeCloud = useCloudAwayStore.subscribe((now, before) => {
      if (now.away !== before.away) void ask();
    });
    void ask();
    return () => {
      stopped = true;
      clearTimeout(timer);
      document.removeEventListener("visibilitychange", onVisible);
      unsubscribeChat();
      unsubscribeCloud();
    };
  }, [signedIn]);
}
