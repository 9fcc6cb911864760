// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Channel } from "./channel";
import { encodeBytes } from "./encodedBytes";
import { createHttpBridge } from "./httpBridge";

const fetchMock = vi.fn<typeof fetch>();

beforeEach(() => vi.stubGlobal("fetch", fetchMock));
afterEach(() => {
  vi.unstubAllGlobals();
  fetchMock.mockReset();
});

const answer = (status: number, body: string) => Promise.resolve(new Response(body, { status }));

// An event stream whose frames the test pushes.
function eventStream() {
  let push: (text: string) => void = () => {};
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      push = (text) => controller.enqueue(new TextEncoder().encode(text));
    },
  });
  return { response: new Response(body, { status: 200 }), push: (text: string) => push(text) };
}

describe("the serve-mode bridge", () => {
  it("posts the arguments with the token and answers the result", async () => {
    fetchMock.mockReturnValue(answer(200, '"production_cloud"'));
    const bridge = createHttpBridge("t0k3n");
    await expect(bridge.invoke("get_runtime_mode", { a: 1, b: null })).resolves.toBe("production_cloud");
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe("/ipc/get_runtime_mode");
    expect(init?.method).toBe("POST");
    expect(init?.headers).toMatchObject({ Authorization: "Bearer t0k3n" });
    expect(JSON.parse(init?.body as string)).toEqual({ a: 1, b: null });
    bridge.useToken("n3w");
    await bridge.invoke("get_runtime_mode", {});
    expect(fetchMock.mock.calls[1][1]?.headers).toMatchObject({ Authorization: "Bearer n3w" });
  });

  it("sends bytes written ahead as a blob of their pieces", async () => {
    fetchMock.mockReturnValue(answer(200, "null"));
    const bridge = createHttpBridge("t0k3n");
    await bridge.invoke("add_document", { fileName: "a.pdf", bytes: await encodeBytes(Uint8Array.of(1, 2, 3), undefined, undefined, false) });
    const body = fetchMock.mock.calls[0][1]?.body;
    expect(body).toBeInstanceOf(Blob);
    const text = await new Promise<string>((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(String(reader.result));
      reader.readAsText(body as Blob);
    });
    expect(JSON.parse(text)).toEqual({ fileName: "a.pdf", bytes: [1, 2, 3] });
  });

  it.each([
    ["a command error", 400, '{"message":"Nein","code":"write_refused"}', { message: "Nein", code: "write_refused" }],
    ["an argument refusal", 400, '"Die Argumente müssen ein JSON-Objekt sein."', "Die Argumente müssen ein JSON-Objekt sein."],
    ["an unknown command", 404, '"Command nope not found"', "Command nope not found"],
    ["a body too large", 413, '"Die Anfrage ist zu groß. Es sind höchstens 64 KB möglich."', "Die Anfrage ist zu groß. Es sind höchstens 64 KB möglich."],
    ["every upload place taken", 503, '"Es werden gerade zwei andere Dateien verarbeitet. Versuche es in ein paar Sekunden erneut."', "Es werden gerade zwei andere Dateien verarbeitet. Versuche es in ein paar Sekunden erneut."],
    ["a token from before a restart", 401, "", { message: expect.stringContaining("neu gestartet"), code: "bridge_token_refused" }],
    ["a foreign origin", 403, "", "Die Verbindung zum Programm wurde abgelehnt."],
    ["a broken answer", 500, "<html>", "Unerwartete Antwort des Programms (HTTP 500)."],
    ["a 404 without JSON", 404, "Not Found", "Unerwartete Antwort des Programms (HTTP 404)."],
  ])("rejects with %s as its failure value", async (_what, status, body, failure) => {
    fetchMock.mockReturnValue(answer(status, body));
    await expect(createHttpBridge("t").invoke("x_command", {})).rejects.toEqual(failure);
  });

  it("rejects with a text when the program cannot be reached", async () => {
    fetchMock.mockRejectedValue(new TypeError("Failed to fetch"));
    await expect(createHttpBridge("t").invoke("x_command", {})).rejects.toBe("Das Programm ist nicht erreichbar.");
  });

  it("delivers events to their listeners", async () => {
    const stream = eventStream();
    fetchMock.mockReturnValue(Promise.resolve(stream.response));
    const bridge = createHttpBridge("t");
    const seen: unknown[] = [];
    const stop = bridge.listen("mirevast://domain-changed", (payload) => seen.push(payload));
    stream.push('data: {"kind":"event","name":"mirevast://domain-changed","payload":{"domain":"banking"}}\n\n');
    stream.push('data: {"kind":"event","name":"other","payload":1}\n\n');
    await vi.waitFor(() => expect(seen).toEqual([{ domain: "banking" }]));
    expect(fetchMock.mock.calls[0][1]?.headers).toMatchObject({ Authorization: "Bearer t" });
    stop();
    stream.push('data: {"kind":"event","name":"mirevast://domain-changed","payload":2}\n\n');
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(seen).toHaveLength(1);
  });

  it("sends a channel as its id and hands its messages over", async () => {
    const stream = eventStream();
    const messages: unknown[] = [];
    const channel = new Channel((m) => messages.push(m));
    fetchMock.mockImplementation((url) => {
      if (url === "/events") return Promise.resolve(stream.response);
      stream.push(`data: {"kind":"channel","id":${channel.id},"message":"eins"}\n\n`);
      stream.push(`data: {"kind":"channel","id":${channel.id + 1},"message":"fremd"}\n\n`);
      stream.push(`data: {"kind":"channel","id":${channel.id},"message":"zwei"}\n\n`);
      return answer(200, "null");
    });
    await expect(createHttpBridge("t").invoke("speak_text", { text: "Hallo", channel })).resolves.toBeNull();
    const sent = JSON.parse(fetchMock.mock.calls[1][1]?.body as string);
    expect(sent).toEqual({ text: "Hallo", channel: channel.id });
    await vi.waitFor(() => expect(messages).toEqual(["eins", "zwei"]));
  });
});
