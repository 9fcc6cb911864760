import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { api } from "../../../client/api";
import { configuredVoiceServiceUrl, tokenCache } from "../../../client/voice/voiceService";
import { LiveVoiceClient, type LiveVoicePlatform, type Playback } from "./liveVoiceClient";

export interface LiveVoiceOptions {
  onFinalTranscript: (text: string) => void;
  language: string | null;
  speechRate: number;
  voiceId: string;
  speakLocally?: (text: string) => Promise<void>;
}

export interface LiveVoiceControls {
  start: () => void;
  stop: () => void;
  speak: (text: string) => void;
  stopSpeaking: () => void;
  bargeIn: () => void;
}

// One token for every request within 30 s, whoever asks.
const getVoiceToken = tokenCache(() => api.voiceBackendToken());

function playInBrowser(audio: Blob, rate: number | null): Playback {
  const address = URL.createObjectURL(audio);
  const element = new Audio(address);
  element.preservesPitch = true;
  if (rate !== null) element.playbackRate = rate;
  let finish: () => void = () => {};
  const ended = new Promise<void>((resolve) => {
    finish = () => {
      URL.revokeObjectURL(address);
      resolve();
    };
  });
  element.onended = finish;
  element.onerror = finish;
  element.play().catch(finish);
  return {
    ended,
    stop: () => {
      element.pause();
      finish();
    },
  };
}

export function browserPlatform(): LiveVoicePlatform {
  const media = typeof navigator !== "undefined" ? navigator.mediaDevices : undefined;
  return {
    fetch: (input, init) => fetch(input, init),
    getToken: getVoiceToken,
    report: (stage, detail) => void api.logVoiceDiagnostic(stage, detail).catch(() => {}),
    getUserMedia: media?.getUserMedia ? (constraints) => media.getUserMedia(constraints) : null,
    createAudioContext: (options) => new AudioContext(options),
    openSocket: (url) => new WebSocket(url),
    play: playInBrowser,
    requestFrame: (callback) => requestAnimationFrame(callback),
    cancelFrame: (handle) => cancelAnimationFrame(handle),
    now: () => performance.now(),
    secureContext: typeof isSecureContext === "boolean" ? isSecureContext : false,
    origin: location.origin,
  };
}

export function useLiveVoice(options: LiveVoiceOptions): LiveVoiceControls {
  const latest = useRef(options);
  useLayoutEffect(() => {
    latest.current = options;
  });
  const [client] = useState(
    () =>
      new LiveVoiceClient(
        {
          baseUrl: configuredVoiceServiceUrl,
          onFinalTranscript: (text) => latest.current.onFinalTranscript(text),
          language: () => latest.current.language,
          speechRate: () => latest.current.speechRate,
          voiceId: () => latest.current.voiceId,
          speakLocally: () => latest.current.speakLocally,
        },
        browserPlatform(),
      ),
  );
  useEffect(() => () => client.dispose(), [client]);
  return useMemo(
    () => ({
      start: () => void client.start(),
      stop: () => client.stop(),
      speak: (text) => client.speak(text),
      stopSpeaking: () => client.stopSpeaking(),
      bargeIn: () => client.bargeIn(),
    }),
    [client],
  );
}
