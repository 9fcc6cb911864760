import { api } from "../api";
import type { CustomerVoice } from "../types";
import { configuredVoiceServiceUrl, tokenCache, voiceServiceHeaders } from "./voiceService";

// The speed every preview is spoken at.
export const previewSpeed = 1.45;

export type PreviewFailure = "notConfigured" | "failed";

export class VoicePreviewError extends Error {
  constructor(readonly failure: PreviewFailure) {
    super(failure);
  }
}

const getVoiceToken = tokenCache(() => api.voiceBackendToken());

// One preview at a time in the whole front end. Every stop starts a new generation, so audio
// that arrives for a stopped preview is not played.
let playing: { audio: HTMLAudioElement; url: string; finish: (heard: boolean) => void } | null = null;
let generation = 0;

export function stopVoicePreview(): void {
  generation += 1;
  const current = playing;
  playing = null;
  if (!current) return;
  current.audio.pause();
  URL.revokeObjectURL(current.url);
  current.finish(false);
}

function play(audio: Blob, rate: number): Promise<boolean> {
  const url = URL.createObjectURL(audio);
  const element = new Audio(url);
  element.playbackRate = rate;
  element.preservesPitch = true;
  return new Promise<boolean>((resolve, reject) => {
    const entry = { audio: element, url, finish: resolve };
    playing = entry;
    const end = (failed: boolean) => {
      if (playing !== entry) return;
      playing = null;
      URL.revokeObjectURL(url);
      if (failed) reject(new VoicePreviewError("failed"));
      else resolve(true);
    };
    element.onended = () => end(false);
    element.onerror = () => end(true);
    element.play().catch(() => end(true));
  });
}

async function localAudio(text: string, voiceId: string): Promise<Blob> {
  let wav: string;
  try {
    wav = await api.previewLocalVoice(text, previewSpeed, voiceId);
  } catch {
    throw new VoicePreviewError("failed");
  }
  const bytes = Uint8Array.from(atob(wav), (c) => c.charCodeAt(0));
  return new Blob([bytes], { type: "audio/wav" });
}

async function cloudAudio(text: string, voiceId: string): Promise<Blob> {
  if (!configuredVoiceServiceUrl) throw new VoicePreviewError("notConfigured");
  let response: Response;
  try {
    response = await fetch(`${configuredVoiceServiceUrl}/api/voice/tts`, {
      method: "POST",
      headers: voiceServiceHeaders(await getVoiceToken(), true),
      body: JSON.stringify({ text, voice: voiceId }),
    });
  } catch {
    throw new VoicePreviewError("failed");
  }
  if (!response.ok) {
    const body = (await response.json().catch(() => null)) as { error?: unknown } | null;
    throw new VoicePreviewError(body?.error === "VOICE_NOT_CONFIGURED" ? "notConfigured" : "failed");
  }
  return response.blob();
}

// Speaks the text in the voice: a local voice through the back end (played as it comes), a
// cloud voice through the voice service (played faster, the pitch kept). True once it was heard
// to the end; false when it was stopped or replaced first.
export async function playVoicePreview(voice: CustomerVoice, text: string): Promise<boolean> {
  stopVoicePreview();
  const own = generation;
  const audio = voice.local ? await localAudio(text, voice.id) : await cloudAudio(text, voice.id);
  if (own !== generation) return false;
  return play(audio, voice.local ? 1 : previewSpeed);
}
