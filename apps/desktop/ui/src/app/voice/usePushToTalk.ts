import i18n from "i18next";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef } from "react";
import { api } from "../../client/api";
import { trailingMessagesMs } from "../../client/channel";
import { errorMessage } from "../../client/errors";
import { voiceSettingsApi } from "../../client/voice/voiceSettingsApi";
import { useMicStore } from "../../client/voice/voiceStores";
import { handleListeningMessage } from "./listeningMessages";
import { matchesPushToTalkKey, parsePushToTalkKey, releasesPushToTalkKey } from "./pushToTalkKey";

export interface PushToTalk {
  start: () => Promise<void>;
  stop: () => void;
  cancel: () => void;
}

interface Settings {
  key: ReturnType<typeof parsePushToTalkKey>;
  deviceName: string | null;
  sensitivity: number;
  enabled: boolean;
}

// Hold the key (or the microphone button): the back end records; let go: it transcribes. The
// keys are watched on the window, so this works on every page.
export function usePushToTalk(onFinal: (text: string) => void): PushToTalk {
  const latest = useRef(onFinal);
  useLayoutEffect(() => {
    latest.current = onFinal;
  });
  const settings = useRef<Settings>({ key: parsePushToTalkKey("Alt+Space"), deviceName: null, sensitivity: 0.3, enabled: true });
  const listening = useRef(false);

  useEffect(() => {
    let mounted = true;
    voiceSettingsApi.getVoiceSettings().then(
      (voice) => {
        if (!mounted) return;
        settings.current = {
          key: parsePushToTalkKey(voice.pushToTalkKey),
          deviceName: voice.inputDevice,
          sensitivity: voice.vadSensitivity,
          enabled: voice.enabled,
        };
        useMicStore.getState().setMicState(voice.enabled ? "ready" : "disabled");
      },
      () => {},
    );
    return () => {
      mounted = false;
    };
  }, []);

  const start = useCallback(async () => {
    if (listening.current || !settings.current.enabled) return;
    listening.current = true;
    const mic = useMicStore.getState();
    mic.setMicState("listening");
    await voiceSettingsApi.stopSpeaking().catch(() => {});
    const { deviceName, sensitivity } = settings.current;
    let reported = false;
    let heardFailure = () => {};
    const failed = new Promise<void>((resolve) => (heardFailure = resolve));
    try {
      await api.startListening(deviceName, sensitivity, (message) =>
        handleListeningMessage(
          message,
          (text) => latest.current(text),
          () => {
            listening.current = false;
            reported = true;
            heardFailure();
          },
        ),
      );
    } catch (failure) {
      listening.current = false;
      // The channel names the failure in its own words (a missing model, no microphone); they
      // may trail the command's answer.
      await Promise.race([failed, new Promise((resolve) => setTimeout(resolve, trailingMessagesMs))]);
      if (reported) return;
      mic.reset();
      const text = errorMessage(failure);
      mic.setError(text ? i18n.t("shell:voice.startFailed", { text }) : i18n.t("shell:voice.microphoneFailed"));
      return;
    }
    // The turn is over once the command has answered, however it ended.
    listening.current = false;
  }, []);

  const stop = useCallback(() => {
    if (!listening.current) return;
    listening.current = false;
    void api.stopListening().catch(() => {});
  }, []);

  const cancel = useCallback(() => {
    if (!listening.current) return;
    listening.current = false;
    void api.cancelListening().catch(() => {});
    useMicStore.getState().reset();
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape" && listening.current) {
        cancel();
      } else if (!event.repeat && matchesPushToTalkKey(settings.current.key, event)) {
        event.preventDefault();
        void start();
      }
    };
    const onKeyUp = (event: KeyboardEvent) => {
      const matches = matchesPushToTalkKey(settings.current.key, event);
      if (matches || (listening.current && releasesPushToTalkKey(settings.current.key, event))) {
        if (matches) event.preventDefault();
        stop();
      }
    };
    window.addEventListener("keydown", onKeyDown);
    window.addEventListener("keyup", onKeyUp);
    return () => {
      window.removeEventListener("keydown", onKeyDown);
      window.removeEventListener("keyup", onKeyUp);
    };
  }, [start, stop, cancel]);

  return useMemo(() => ({ start, stop, cancel }), [start, stop, cancel]);
}
