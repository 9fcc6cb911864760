import i18n from "i18next";
import { useLiveVoiceStore } from "../../../client/voice/liveVoiceStore";
import { useVoiceActionsStore } from "../../../client/voice/voiceStores";
import { describeError, sessionErrorText, streamErrorText, voiceServiceHeaders, webSocketBase } from "../../../client/voice/voiceService";
import { BargeInDetector } from "./bargeIn";
import { pcm16, rootMeanSquare } from "./pcm";
import { pauseAfterChunk, playbackRate } from "./speechPause";
import { isStopPhrase } from "./stopPhrases";
import { UtteranceFinalizer } from "./utteranceFinalizer";

// Hands-free talking with the voice service: the microphone goes up the stream as 16 kHz PCM,
// transcripts come down, an utterance becomes a voice turn of the chat, and the answer is
// spoken piece by piece until the user says stop or talks over it.

const protocolVersion = 1;
const blockSamples = 2048;
const monitorWindow = 512;
const socketOpen = 1;
const socketConnecting = 0;

export interface Playback {
  ended: Promise<void>;
  stop: () => void;
}

// What the client needs of the browser view and the back end; tests hand in their own.
export interface LiveVoicePlatform {
  fetch: typeof fetch;
  getToken: () => Promise<string | null>;
  report: (stage: string, detail: string) => void;
  getUserMedia: ((constraints: MediaStreamConstraints) => Promise<MediaStream>) | null;
  createAudioContext: (options?: AudioContextOptions) => AudioContext;
  openSocket: (url: string) => WebSocket;
  play: (audio: Blob, rate: number | null) => Playback;
  requestFrame: (callback: (atMs: number) => void) => number;
  cancelFrame: (handle: number) => void;
  now: () => number;
  secureContext: boolean;
  origin: string;
}

export interface LiveVoiceSettings {
  baseUrl: string;
  onFinalTranscript: (text: string) => void;
  language: () => string | null;
  speechRate: () => number;
  voiceId: () => string;
  // Speaks through the back end's own speech output when the chosen voice is a local one.
  speakLocally: () => ((text: string) => Promise<void>) | undefined;
}

interface Capture {
  context: AudioContext;
  nodes: AudioNode[];
  processor: ScriptProcessorNode;
}

const store = () => useLiveVoiceStore.getState();
const text = (key: string) => i18n.t(`shell:liveVoice.${key}`);

// Without the voice service what is missing depends on the offline speech model: where it is in
// place, speaking works by holding the microphone; where it is missing, it is what to add.
const notConfiguredKey = (localModel: boolean | null) =>
  localModel === true ? "notConfiguredOfflineReady" : localModel === false ? "notConfiguredNoModel" : "notConfigured";

const isAbort = (error: unknown) => typeof error === "object" && error !== null && (error as { name?: unknown }).name === "AbortError";

export class LiveVoiceClient {
  private socket: WebSocket | null = null;
  private stream: MediaStream | null = null;
  private capture: Capture | null = null;
  private monitor: { context: AudioContext; frame: number | null } | null = null;
  // Every start and stop takes a new number; a start that was overtaken drops what it got.
  private attempt = 0;
  private finalSegments = new Set<number>();
  private sawTranscript = false;
  private readonly finalizer = new UtteranceFinalizer((utterance) => this.handOver(utterance));

  private queue: { text: string; generation: number }[] = [];
  private speaking = false;
  private speechRequest: AbortController | null = null;
  private playback: Playback | null = null;
  private pause: { timer: ReturnType<typeof setTimeout>; end: () => void } | null = null;
  private utteranceAt: number | null = null;

  constructor(
    private readonly settings: LiveVoiceSettings,
    private readonly platform: LiveVoicePlatform,
  ) {}

  async start(): Promise<void> {
    const { report } = this.platform;
    const held = this.socket;
    if (held && (held.readyState === socketConnecting || held.readyState === socketOpen)) {
      report("session.start.skipped", "a session is already running");
      return;
    }
    if (held) {
      report("session.start.recovering", `readyState=${held.readyState}`);
      this.tearDown();
    }
    const attempt = ++this.attempt;
    store().reset();
    store().setState("CONNECTING");
    report("session.start", `secure=${this.platform.secureContext} origin=${this.platform.origin}`);

    const { baseUrl } = this.settings;
    if (baseUrl === "") {
      report("preflight.failed", "no backend configured in this build");
      store().setError(text(notConfiguredKey(useVoiceActionsStore.getState().localSttAvailable)));
      return;
    }
    const token = await this.platform.getToken();
    if (attempt !== this.attempt) return;
    if (!(await this.preflight(baseUrl, token)) || attempt !== this.attempt) return;

    const stream = await this.microphone();
    if (!stream) return;
    if (attempt !== this.attempt) {
      stream.getTracks().forEach((track) => track.stop());
      return;
    }
    this.stream = stream;
    this.openStream(baseUrl, token);
  }

  stop(): void {
    this.platform.report("session.stop", this.sawTranscript ? "had transcripts" : "NO transcript this session");
    this.dispose();
  }

  // The same as stop, without the report: the view that owns the client went away.
  dispose(): void {
    this.attempt += 1;
    this.finalizer.reset();
    this.stopSpeaking();
    this.tearDown();
    store().reset();
  }

  speak(piece: string): void {
    const trimmed = piece.trim();
    if (trimmed === "") return;
    this.queue.push({ text: trimmed, generation: store().generation });
    if (!this.speaking) void this.workQueue();
  }

  stopSpeaking(): void {
    this.queue = [];
    this.speechRequest?.abort();
    this.speechRequest = null;
    if (this.pause) {
      clearTimeout(this.pause.timer);
      this.pause.end();
      this.pause = null;
    }
    this.playback?.stop();
    this.playback = null;
  }

  bargeIn(): void {
    this.stopSpeaking();
    store().raiseGeneration();
    store().setState("INTERRUPTED");
    store().setState("USER_SPEAKING");
  }

  private async preflight(baseUrl: string, token: string | null): Promise<boolean> {
    const { report } = this.platform;
    let response: Response;
    try {
      response = await this.platform.fetch(`${baseUrl}/api/voice/session`, {
        method: "POST",
        headers: voiceServiceHeaders(token, true),
        body: JSON.stringify({ protocol: protocolVersion, language: this.settings.language() }),
      });
    } catch (error) {
      report("preflight.failed", describeError(error));
      store().setError(text("backendUnreachable"));
      return false;
    }
    report("preflight", `HTTP ${response.status}`);
    const body = (await response.json().catch(() => ({}))) as Record<string, unknown>;
    if (!response.ok) {
      report("preflight.refused", `${String(body.error ?? "?")} retryable=${String(body.retryable ?? "?")}`);
      store().setError(sessionErrorText(body.error));
      return false;
    }
    const identity = body.identity as { verified?: unknown } | undefined;
    report("preflight.ok", `provider=${String(body.provider ?? "?")} verified=${String(identity?.verified ?? "?")}`);
    return true;
  }

  private async microphone(): Promise<MediaStream | null> {
    const { report, getUserMedia } = this.platform;
    try {
      if (!getUserMedia) throw new Error("the browser view offers no media devices");
      const stream = await getUserMedia({
        audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true },
      });
      const tracks = stream.getAudioTracks();
      report(
        "getUserMedia.ok",
        tracks.length === 0
          ? "no audio tracks"
          : tracks
              .map((t) => `${t.label || "(unnamed)"} enabled=${t.enabled} muted=${t.muted} readyState=${t.readyState}`)
              .join(" | "),
      );
      return stream;
    } catch (error) {
      report("getUserMedia.failed", describeError(error));
      store().setError(text("microphoneDenied"));
      return null;
    }
  }

  private openStream(baseUrl: string, token: string | null): void {
    const url = new URL(`${webSocketBase(baseUrl)}/api/voice/stream`);
    url.searchParams.set("protocol", String(protocolVersion));
    if (token) url.searchParams.set("access_token", token);
    const language = this.settings.language();
    if (language) url.searchParams.set("language", language);
    this.finalSegments = new Set();
    let socket: WebSocket;
    try {
      socket = this.platform.openSocket(url.toString());
    } catch (error) {
      this.platform.report("socket.failed", describeError(error));
      store().setError(streamErrorText(null));
      this.tearDown();
      return;
    }
    socket.binaryType = "arraybuffer";
    this.socket = socket;
    socket.onopen = () => socket === this.socket && this.startCapture(socket);
    socket.onmessage = (event: MessageEvent) => socket === this.socket && this.onMessage(event.data);
    socket.onerror = () => {
      if (socket !== this.socket) return;
      this.platform.report("socket.error", "websocket to the relay failed");
      store().setError(streamErrorText(null));
      this.tearDown();
    };
    socket.onclose = (event: CloseEvent) => {
      if (socket !== this.socket) return;
      this.platform.report("socket.close", `code=${event.code} reason=${event.reason || "(none)"}`);
      this.finalizer.reset();
      store().setPartialTranscript("");
      this.tearDown();
      if (store().state === "ERROR") return;
      if (event.code === 1000 || event.code === 1005) store().setState("DISCONNECTED");
      else store().setError(text("connectionLost"));
    };
  }

  private startCapture(socket: WebSocket): void {
    const stream = this.stream;
    try {
      if (!stream) throw new Error("no microphone stream");
      const context = this.platform.createAudioContext({ sampleRate: 16000 });
      const source = context.createMediaStreamSource(stream);
      const processor = context.createScriptProcessor(blockSamples, 1, 1);
      const silent = context.createGain();
      silent.gain.value = 0;
      let first = true;
      processor.onaudioprocess = (event: AudioProcessingEvent) => {
        if (socket.readyState !== socketOpen) return;
        const frame = pcm16(event.inputBuffer.getChannelData(0));
        socket.send(frame);
        if (first) {
          first = false;
          this.platform.report("audio.first_chunk", `${frame.byteLength} bytes`);
        }
      };
      source.connect(processor);
      processor.connect(silent);
      silent.connect(context.destination);
      this.capture = { context, nodes: [source, processor, silent], processor };
      this.platform.report("capture.started", "pcm_s16le 16000 mono");
      this.startMonitor(stream);
      store().setState("LISTENING");
    } catch (error) {
      this.platform.report("capture.failed", describeError(error));
      store().setError(text("captureFailed"));
      this.tearDown();
    }
  }

  private startMonitor(stream: MediaStream): void {
    const context = this.platform.createAudioContext();
    const analyser = context.createAnalyser();
    analyser.fftSize = monitorWindow;
    context.createMediaStreamSource(stream).connect(analyser);
    const samples = new Float32Array(monitorWindow);
    const detector = new BargeInDetector();
    const monitor: { context: AudioContext; frame: number | null } = { context, frame: null };
    const tick = () => {
      if (this.monitor !== monitor) return;
      analyser.getFloatTimeDomainData(samples);
      const speaking = store().state === "MIREVAST_SPEAKING";
      if (detector.feed(rootMeanSquare(samples), this.platform.now(), speaking)) this.bargeIn();
      monitor.frame = this.platform.requestFrame(tick);
    };
    this.monitor = monitor;
    monitor.frame = this.platform.requestFrame(tick);
  }

  private onMessage(data: unknown): void {
    if (typeof data !== "string") return;
    let message: Record<string, unknown>;
    try {
      message = JSON.parse(data) as Record<string, unknown>;
    } catch {
      return;
    }
    if (typeof message !== "object" || message === null) return;
    const { report } = this.platform;
    switch (message.type) {
      case "ready": {
        const format = message.inputFormat as { id?: unknown } | undefined;
        report("relay.ready", `protocol=${String(message.protocol)} format=${String(format?.id)} readiness=${String(message.readiness)}`);
        break;
      }
      case "speech_started":
        if (store().state === "LISTENING") store().setState("USER_SPEAKING");
        this.finalizer.speechStarted();
        break;
      case "transcript":
        this.onTranscript(message);
        break;
      case "utterance_end":
        report("relay.utterance_end", `segment=${String(message.segmentId)}`);
        this.finalizer.speechEnded();
        break;
      case "error":
        report("relay.error", `${String(message.code)}${message.retryable === true ? " (retryable)" : ""}`);
        store().setError(streamErrorText(message.code));
        this.finalizer.reset();
        this.stopSpeaking();
        this.tearDown();
        break;
      case "closed":
        report("relay.closed", String(message.reason));
        if (message.reason === "provider_failed") store().setError(text("providerFailed"));
        break;
    }
  }

  private onTranscript(message: Record<string, unknown>): void {
    const segmentId = typeof message.segmentId === "number" ? message.segmentId : 0;
    const transcript = typeof message.text === "string" ? message.text : "";
    const final = message.final === true;
    if (transcript.trim() === "") return;
    if (final && this.finalSegments.has(segmentId)) {
      this.platform.report("transcript.duplicate", `segment=${segmentId}`);
      return;
    }
    if (!this.sawTranscript) {
      this.sawTranscript = true;
      this.platform.report("transcript.first", `length=${transcript.length}`);
    }
    if (isStopPhrase(transcript)) {
      this.stopIntent();
      return;
    }
    if (final) this.finalSegments.add(segmentId);
    this.finalizer.segment(transcript, final);
    store().setPartialTranscript(this.finalizer.currentText());
  }

  private handOver(utterance: string): void {
    const trimmed = utterance.trim();
    store().setPartialTranscript("");
    if (isStopPhrase(trimmed)) {
      this.stopIntent();
      return;
    }
    if (trimmed === "") {
      store().setState("LISTENING");
      return;
    }
    this.utteranceAt = this.platform.now();
    store().setLastFinalTranscript(trimmed);
    store().setState("PROCESSING");
    this.settings.onFinalTranscript(trimmed);
  }

  // "Stopp": the assistant falls silent, the session goes on.
  private stopIntent(): void {
    this.finalizer.reset();
    this.stopSpeaking();
    store().raiseGeneration();
    store().setPartialTranscript("");
    store().setState("LISTENING");
    this.platform.report("stop_intent.matched", "speech stopped");
  }

  private async workQueue(): Promise<void> {
    this.speaking = true;
    for (let item = this.queue.shift(); item; item = this.queue.shift()) {
      if (item.generation !== store().generation) continue;
      store().setState("MIREVAST_SPEAKING");
      await this.speakOne(item);
      if (this.queue.length > 0) await this.pauseFor(pauseAfterChunk(item.text));
    }
    this.speaking = false;
    if (store().state === "MIREVAST_SPEAKING") store().setState("LISTENING");
  }

  private pauseFor(ms: number): Promise<void> {
    if (ms <= 0) return Promise.resolve();
    return new Promise((end) => {
      this.pause = { timer: setTimeout(() => ((this.pause = null), end()), ms), end };
    });
  }

  private async speakOne(item: { text: string; generation: number }): Promise<void> {
    const current = () => item.generation === store().generation;
    if (!current()) return;
    const local = this.settings.speakLocally();
    if (local) {
      await local(item.text).catch(() => {});
      this.platform.report("speak.local_done", `length=${item.text.length}`);
      return;
    }
    const request = new AbortController();
    this.speechRequest = request;
    try {
      const { baseUrl } = this.settings;
      if (baseUrl === "") throw new Error("no voice service configured");
      const token = await this.platform.getToken();
      const response = await this.platform.fetch(`${baseUrl}/api/voice/tts`, {
        method: "POST",
        headers: voiceServiceHeaders(token, true),
        body: JSON.stringify({ text: item.text, voice: this.settings.voiceId(), language: this.settings.language() }),
        signal: request.signal,
      });
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      const audio = await response.blob();
      if (!current() || request.signal.aborted) return;
      const playback = this.platform.play(audio, playbackRate(this.settings.speechRate()));
      this.playback = playback;
      await playback.ended;
      if (this.utteranceAt !== null && current()) {
        this.platform.report("latency.speech_end_to_first_audio", `${Math.round(this.platform.now() - this.utteranceAt)}ms`);
        this.utteranceAt = null;
      }
    } catch (error) {
      if (!isAbort(error)) this.platform.report("speak.chunk_failed", describeError(error));
    } finally {
      if (this.speechRequest === request) this.speechRequest = null;
    }
  }

  private tearDown(): void {
    if (this.monitor) {
      if (this.monitor.frame !== null) this.platform.cancelFrame(this.monitor.frame);
      void this.monitor.context.close().catch(() => {});
      this.monitor = null;
    }
    if (this.capture) {
      this.capture.processor.onaudioprocess = null;
      this.capture.nodes.forEach((node) => node.disconnect());
      void this.capture.context.close().catch(() => {});
      this.capture = null;
    }
    this.stream?.getTracks().forEach((track) => track.stop());
    this.stream = null;
    const socket = this.socket;
    this.socket = null;
    if (socket) {
      if (socket.readyState === socketOpen) socket.send(JSON.stringify({ type: "end" }));
      if (socket.readyState === socketOpen || socket.readyState === socketConnecting) socket.close();
    }
  }
}
