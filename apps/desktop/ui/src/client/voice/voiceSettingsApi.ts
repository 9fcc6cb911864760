import { Channel } from "../channel";
import { invoke } from "../transport";

// The voice settings and speech output that the frame's voice layer, the pages' voice controls
// and the settings' voice cards all use.

export interface VoiceSettings {
  enabled: boolean;
  inputDevice: string | null;
  vadSensitivity: number;
  pushToTalkKey: string;
  [member: string]: unknown;
}

export interface TtsSettings {
  enabled: boolean;
  autoSpeak: boolean;
  greetOnStartup: boolean;
  outputDevice: string | null;
  volume: number;
  speed: number;
  [member: string]: unknown;
}

export type SpeechMessage =
  | { type: "synthesizing" | "done" | "cancelled" }
  | { type: "speaking"; sentence: string }
  | { type: "amplitude"; level: number }
  | { type: "error"; kind: string; message: string };

export interface WakeWordSettings {
  enabled: boolean;
  inputDevice: string | null;
  acknowledgment: "none" | "sound" | "voice" | "both";
  followUpTimeoutSecs: number;
  bargeInMode: "manual" | "wake_interrupt" | "natural";
  [member: string]: unknown;
}

// What the back end's wake-word listener does: whether the wake word is heard, and why not.
export interface WakeStatus {
  state: "off" | "starting" | "listening" | "failed";
  reason?: string;
  detail?: string;
}

// Where the offline speech model belongs and whether it has loaded.
export interface SpeechModelStatus {
  path: string;
  state: "missing" | "unloadable" | "ready";
  detail: string;
}

export const voiceSettingsApi = {
  getVoiceSettings: () => invoke<VoiceSettings>("get_voice_settings"),
  saveVoiceSettings: (settings: VoiceSettings) => invoke<null>("save_voice_settings", { settings }),
  getTtsSettings: () => invoke<TtsSettings>("get_tts_settings"),
  saveTtsSettings: (settings: TtsSettings) => invoke<null>("save_tts_settings", { settings }),
  speakText: (text: string, onMessage: (message: SpeechMessage) => void) =>
    invoke<null>("speak_text", { text, channel: new Channel<SpeechMessage>(onMessage) }),
  stopSpeaking: () => invoke<null>("stop_speaking"),
  getWakeWordSettings: () => invoke<WakeWordSettings>("get_wake_word_settings"),
  saveWakeWordSettings: (settings: WakeWordSettings) => invoke<null>("save_wake_word_settings", { settings }),
  getWakeWordStatus: () => invoke<WakeStatus>("get_wake_word_status"),
  speechModelStatus: () => invoke<SpeechModelStatus>("speech_model_status"),
};
