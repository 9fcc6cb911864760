import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { api } from "../../client/api";
import { listen } from "../../client/transport";
import type { InputMode } from "../../client/chatTypes";
import { isLiveVoiceActive, useLiveVoiceStore } from "../../client/voice/liveVoiceStore";
import { usePageVisitStore } from "../../client/voice/pageVisit";
import { useSpeechOutput } from "../../client/voice/useSpeechOutput";
import { voiceSettingsApi } from "../../client/voice/voiceSettingsApi";
import { isWakeStatus } from "../../client/voice/wakeStatus";
import { useMicStore, useVoiceActionsStore, type TurnOrigin } from "../../client/voice/voiceStores";
import { useChatTurn } from "../chat/useChatTurn";
import { useLiveVoice, type LiveVoiceControls } from "./live/useLiveVoice";
import { usePushToTalk } from "./usePushToTalk";
import { useVoiceDialogSync } from "./useVoiceDialogSync";
import { listenForFollowUp, useWakeWordEvents } from "./useWakeWordEvents";

interface SpeechSettings {
  speed: number;
  voiceId: string;
  voiceIsLocal: boolean;
}

const listCustomerVoices = () => api.listCustomerVoices().catch(() => []);

function useSpeechSettings(): SpeechSettings {
  const [settings, setSettings] = useState<SpeechSettings>({ speed: 1, voiceId: "", voiceIsLocal: false });
  useEffect(() => {
    let mounted = true;
    // A failure keeps the previous values.
    const load = () =>
      Promise.all([voiceSettingsApi.getTtsSettings(), api.getAiIdentity(), listCustomerVoices()]).then(
        ([tts, identity, voices]) =>
          mounted &&
          setSettings({
            speed: tts.speed,
            voiceId: identity.voiceId,
            voiceIsLocal: voices.some((voice) => voice.id === identity.voiceId && voice.local),
          }),
        () => {},
      );
    void load();
    window.addEventListener("focus", load);
    return () => {
      mounted = false;
      window.removeEventListener("focus", load);
    };
  }, []);
  return settings;
}

// Live voice's sentence spoken by the back end's own voice; over at its first end of any kind.
function speakThroughBackEnd(text: string): Promise<void> {
  return new Promise((resolve) => {
    voiceSettingsApi
      .speakText(text, (message) => {
        if (message.type === "done" || message.type === "cancelled" || message.type === "error") resolve();
      })
      .catch(() => resolve());
  });
}

function useLanguageSetting(): string | null {
  const [language, setLanguage] = useState<string | null>(null);
  useEffect(() => {
    let mounted = true;
    api.getGeneralSettings().then(
      (general) => mounted && setLanguage(general.language),
      () => {},
    );
    return () => {
      mounted = false;
    };
  }, []);
  return language;
}

// The stored wake-word switch, the listener's status, and whether the offline speech model has
// loaded. The status is asked once and then followed by its events; each change reads the
// switch again, since the listener turns it off when the wake word's model is missing. The
// model is asked again whenever the window gains focus: a file put there meanwhile is checked.
function useVoiceFlags(): void {
  useEffect(() => {
    const flags = useVoiceActionsStore.getState();
    const readSwitch = () =>
      voiceSettingsApi.getWakeWordSettings().then(
        (wake) => flags.setWakeEnabled(wake.enabled),
        () => flags.setWakeEnabled(false),
      );
    void readSwitch();
    let heard = false;
    voiceSettingsApi.getWakeWordStatus().then(
      (status) => !heard && isWakeStatus(status) && flags.setWakeStatus(status),
      () => {},
    );
    const unlisten = listen<unknown>("voice-wake-status-changed", (payload) => {
      if (!isWakeStatus(payload)) return;
      heard = true;
      flags.setWakeStatus(payload);
      void readSwitch();
    });
    const checkModel = () =>
      api.localSttModelAvailable().then(
        (available) => flags.setLocalSttAvailable(available),
        () => flags.setLocalSttAvailable(null),
      );
    void checkModel();
    window.addEventListener("focus", checkModel);
    return () => {
      unlisten();
      window.removeEventListener("focus", checkModel);
    };
  }, []);
}

// Mounted once by the frame: every way of talking (typing, push-to-talk, hands-free turns, live
// voice) ends in the one chat turn controller, and the voice actions pages call are published.
export function useVoiceOrchestrator(): void {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  // Before the new page's own effects run: a message they set belongs to the new page.
  useLayoutEffect(() => usePageVisitStore.getState().enterPage(), [pathname]);
  useVoiceDialogSync();
  useVoiceFlags();
  const language = useLanguageSetting();
  const speech = useSpeechSettings();

  // Live voice speaks the answer while it runs; it needs the controller, and the controller it.
  const liveRef = useRef<LiveVoiceControls | null>(null);
  const onSentence = useCallback((text: string) => {
    if (isLiveVoiceActive(useLiveVoiceStore.getState().state)) liveRef.current?.speak(text);
  }, []);
  const speechOutput = useSpeechOutput(listenForFollowUp);
  const chat = useChatTurn(
    (messageId, text) => {
      if (!isLiveVoiceActive(useLiveVoiceStore.getState().state)) speechOutput.speakIfAutoEnabled(messageId, text);
    },
    pathname.startsWith("/trading") ? "trading" : "chat",
    (route) => navigate(route),
    onSentence,
  );

  const sendFrom = useCallback(
    (origin: TurnOrigin, inputMode: InputMode) => (text: string) => {
      useMicStore.getState().setLastTurnOrigin(origin);
      void chat.send(text, inputMode);
    },
    [chat],
  );

  const live = useLiveVoice({
    onFinalTranscript: sendFrom("push_to_talk", "voice"),
    language,
    speechRate: speech.speed,
    voiceId: speech.voiceId,
    speakLocally: speech.voiceIsLocal ? speakThroughBackEnd : undefined,
  });
  liveRef.current = live;
  const pushToTalk = usePushToTalk(sendFrom("push_to_talk", "voice"));
  useWakeWordEvents(sendFrom("wake_word", "voice"));

  useEffect(() => {
    const withoutLocalModel = () => useVoiceActionsStore.getState().localSttAvailable === false;
    useVoiceActionsStore.getState().setActions({
      startPushToTalk: () => {
        if (!withoutLocalModel()) void pushToTalk.start();
        else if (useLiveVoiceStore.getState().state === "IDLE") live.start();
      },
      stopPushToTalk: () => {
        if (!withoutLocalModel()) pushToTalk.stop();
      },
      cancelPushToTalk: () => (withoutLocalModel() ? live.stop() : pushToTalk.cancel()),
      sendText: sendFrom("typed", "text"),
      cancelGeneration: chat.cancelActiveGeneration,
      resumeRun: chat.resumeRun,
      confirmPendingAction: chat.confirmPendingAction,
      revisePendingAction: chat.revisePendingAction,
      declinePendingAction: chat.declinePendingAction,
      stopSpeaking: speechOutput.stop,
      startLiveVoice: live.start,
      stopLiveVoice: live.stop,
    });
    return () => useVoiceActionsStore.getState().setActions(null);
  }, [chat, live, pushToTalk, sendFrom, speechOutput.stop]);
}
