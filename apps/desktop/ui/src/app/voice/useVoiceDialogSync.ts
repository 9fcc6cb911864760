import { useEffect } from "react";
import { api } from "../../client/api";
import { listen } from "../../client/transport";
import { isVoiceDialogState, useVoiceDialogStore } from "../../client/voice/voiceStores";

// The back end's voice dialog state, mirrored: asked once, then followed by its events. A
// rejected transition changes nothing.
export function useVoiceDialogSync(): void {
  useEffect(() => {
    let mounted = true;
    // An event that came before the answer is newer than it.
    let heard = false;
    api.getVoiceDialogState().then(
      (state) => mounted && !heard && isVoiceDialogState(state) && useVoiceDialogStore.getState().setState(state),
      () => {},
    );
    const unlisten = listen<{ type?: unknown; to?: unknown }>("voice-dialog-state-changed", (payload) => {
      if (payload?.type !== "state_changed" || !isVoiceDialogState(payload.to)) return;
      heard = true;
      useVoiceDialogStore.getState().setState(payload.to);
    });
    return () => {
      mounted = false;
      unlisten();
    };
  }, []);
}
