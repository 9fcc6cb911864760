// @vitest-environment node
import { createServer, type IncomingHttpHeaders, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import WebSocket, { WebSocketServer, type WebSocket as ServerSocket } from "ws";
import { useLiveVoiceStore } from "../../../client/voice/liveVoiceStore";
import { useVoiceActionsStore } from "../../../client/voice/voiceStores";
import { LiveVoiceClient, type LiveVoicePlatform } from "./liveVoiceClient";
import { isStopPhrase } from "./stopPhrases";

const storeStart = useLiveVoiceStore.getState();

// A voice service on 127.0.0.1: the session request and the stream, recording what came up.
async function startVoiceService() {
  const sessions: { headers: IncomingHttpHeaders; body: unknown }[] = [];
  const streamUrls: string[] = [];
  const frames: Buffer[] = [];
  const texts: string[] = [];
  const sockets: ServerSocket[] = [];
  const server: Server = createServer(async (request, response) => {
    const parts: Buffer[] = [];
    for await (const part of request) parts.push(part as Buffer);
    sessions.push({ headers: request.headers, body: JSON.parse(Buffer.concat(parts).toString("utf8")) });
    response.writeHead(200, { "Content-Type": "application/json" });
    response.end(JSON.stringify({ provider: "test", identity: { verified: true } }));
  });
  const relay = new WebSocketServer({ server, path: "/api/voice/stream" });
  relay.on("connection", (socket, request) => {
    streamUrls.push(request.url ?? "");
    sockets.push(socket);
    socket.on("message", (data, binary) => (binary ? frames.push(data as Buffer) : texts.push(data.toString())));
    socket.send(JSON.stringify({ type: "ready", protocol: 1, inputFormat: { id: "pcm_s16le_16k" }, readiness: "ok" }));
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    sessions,
    streamUrls,
    frames,
    texts,
    sockets,
    close: () => new Promise<void>((resolve) => {
      sockets.forEach((socket) => socket.terminate());
      relay.close();
      server.close(() => resolve());
    }),
  };
}

// The browser's audio as the client uses it: the test pushes blocks into the capture node.
function fakeAudio() {
  const processors: { onaudioprocess: ((event: AudioProcessingEvent) => void) | null }[] = [];
  const node = () => ({ connect: vi.fn(), disconnect: vi.fn() });
  const createAudioContext = () =>
    ({
      destination: {},
      createMediaStreamSource: node,
      createGain: () => ({ ...node(), gain: { value: 1 } }),
      createAnalyser: () => ({ ...node(), fftSize: 0, getFloatTimeDomainData: () => {} }),
      createScriptProcessor: () => {
        const processor = { ...node(), onaudioprocess: null };
        processors.push(processor);
        return processor;
      },
      close: async () => {},
    }) as unknown as AudioContext;
  const track = { label: "Testmikrofon", enabled: true, muted: false, readyState: "live", stop: vi.fn() };
  const stream = { getAudioTracks: () => [track], getTracks: () => [track] } as unknown as MediaStream;
  const pushBlock = (samples: Float32Array) =>
    processors.at(-1)?.onaudioprocess?.({ inputBuffer: { getChannelData: () => samples } } as unknown as AudioProcessingEvent);
  return { createAudioContext, stream, track, pushBlock };
}

function client(baseUrl: string) {
  const audio = fakeAudio();
  const getUserMedia = vi.fn(async () => audio.stream);
  const reports: [string, string][] = [];
  const platform: LiveVoicePlatform = {
    fetch: (input, init) => fetch(input, init),
    getToken: async () => "voice-token",
    report: (stage, detail) => reports.push([stage, detail]),
    getUserMedia,
    createAudioContext: audio.createAudioContext,
    openSocket: (url) => new WebSocket(url) as unknown as globalThis.WebSocket,
    play: () => ({ ended: Promise.resolve(), stop: () => {} }),
    requestFrame: () => 0,
    cancelFrame: () => {},
    now: () => Date.now(),
    secureContext: true,
    origin: "http://127.0.0.1",
  };
  const onFinalTranscript = vi.fn();
  const live = new LiveVoiceClient(
    { baseUrl, onFinalTranscript, language: () => "de", speechRate: () => 1, voiceId: () => "female_1", speakLocally: () => undefined },
    platform,
  );
  return { live, audio, getUserMedia, reports, onFinalTranscript };
}

const state = () => useLiveVoiceStore.getState();
const until = (condition: () => boolean) => vi.waitFor(() => expect(condition()).toBe(true), { timeout: 5000 });

let service: Awaited<ReturnType<typeof startVoiceService>>;
beforeEach(async () => {
  useLiveVoiceStore.setState(storeStart, true);
  service = await startVoiceService();
});
afterEach(() => service.close());

describe("live voice against a voice service", () => {
  it("asks for a session, streams 4,096-byte PCM frames and says end before it closes", async () => {
    const { live, audio } = client(service.url);
    void live.start();
    await until(() => state().state === "LISTENING");
    expect(service.sessions[0].headers).toMatchObject({ authorization: "Bearer voice-token", "x-mirevast-client-version": "0.1.61" });
    expect(service.sessions[0].body).toEqual({ protocol: 1, language: "de" });
    expect(new URLSearchParams(service.streamUrls[0].split("?")[1]).toString()).toBe("protocol=1&access_token=voice-token&language=de");

    const block = new Float32Array(2048).map((_, index) => (index % 2 === 0 ? 1.5 : -1));
    audio.pushBlock(block);
    await until(() => service.frames.length === 1);
    expect(service.frames[0].byteLength).toBe(4096);
    expect(service.frames[0].readInt16LE(0)).toBe(32767);
    expect(service.frames[0].readInt16LE(2)).toBe(-32768);

    live.stop();
    await until(() => service.texts.length === 1);
    expect(JSON.parse(service.texts[0])).toEqual({ type: "end" });
    expect(audio.track.stop).toHaveBeenCalled();
    expect(state().state).toBe("IDLE");
  });

  it("tells the user the connection broke when the service drops it (1006)", async () => {
    const { live } = client(service.url);
    void live.start();
    await until(() => state().state === "LISTENING");
    service.sockets[0].terminate();
    await until(() => state().state === "ERROR");
    expect(state().errorMessage).toBe("Sprachverbindung wurde unterbrochen — Mikrofon antippen, um weiterzusprechen.");
  });

  it("hands one utterance over for a final segment sent twice, and a stop phrase sends nothing", async () => {
    const { live, reports, onFinalTranscript } = client(service.url);
    void live.start();
    await until(() => state().state === "LISTENING");
    const relay = service.sockets[0];
    relay.send(JSON.stringify({ type: "transcript", segmentId: 1, text: "Bitte, hör auf!", final: true }));
    await until(() => reports.some(([stage]) => stage === "stop_intent.matched"));
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      relay.send(JSON.stringify({ type: "transcript", segmentId: 2, text: "Wie viel", final: false }));
      relay.send(JSON.stringify({ type: "transcript", segmentId: 2, text: "Wie viel Umsatz?", final: true }));
      relay.send(JSON.stringify({ type: "transcript", segmentId: 2, text: "Wie viel Umsatz?", final: true }));
      await vi.waitFor(() => expect(reports.some(([stage]) => stage === "transcript.duplicate")).toBe(true));
      expect(state().partialTranscript).toBe("Wie viel Umsatz?");
      vi.advanceTimersByTime(3000);
    } finally {
      vi.useRealTimers();
    }
    expect(onFinalTranscript.mock.calls).toEqual([["Wie viel Umsatz?"]]);
    expect(state().state).toBe("PROCESSING");
    live.stop();
  });

  it("fails at once without an address, never asks for the microphone, and says what is missing", async () => {
    const { live, getUserMedia } = client("");
    useVoiceActionsStore.getState().setLocalSttAvailable(false);
    await live.start();
    expect(state()).toMatchObject({ state: "ERROR", errorMessage: expect.stringContaining("„ggml-small.bin“ in den Ordner „models“") });
    // With the offline model in place, nothing of a missing model is said.
    useVoiceActionsStore.getState().setLocalSttAvailable(true);
    await live.start();
    expect(state().errorMessage).toBe(
      "Sprachdienst ist in dieser Version nicht konfiguriert. Offline sprechen geht: den Mikrofon-Button gedrückt halten oder Alt+Leertaste.",
    );
    useVoiceActionsStore.getState().setLocalSttAvailable(null);
    expect(getUserMedia).not.toHaveBeenCalled();
  });
});

describe("stop phrases", () => {
  it.each([
    ["Bitte, hör auf!", true],
    ["hör auf jetzt", false],
    ["bitte", false],
    ["Mirevast, STOPP.", true],
    ["„Sei still\"", true],
    ["That's enough", true],
    ["", false],
  ])("%j is %s", (text, stops) => {
    expect(isStopPhrase(text)).toBe(stops);
  });
});
