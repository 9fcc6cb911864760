// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { createDesktopBridge } from "./desktopBridge";
import { encodeBytes } from "./encodedBytes";

// A window handler that keeps every message and answers each one.
function recordingHandler(answer: (message: string) => unknown = () => ({ ok: true, value: null })) {
  const messages: string[] = [];
  return {
    messages,
    handler: {
      postMessage: (message: string) => {
        messages.push(message);
        return Promise.resolve(answer(message));
      },
    },
  };
}

describe("the window's bridge", () => {
  it("sends a call without a file as one message", async () => {
    const { messages, handler } = recordingHandler(() => ({ ok: true, value: 7 }));
    expect(await createDesktopBridge(handler).invoke("list_documents", { limit: 3 })).toBe(7);
    expect(messages).toEqual(['{"cmd":"list_documents","args":{"limit":3}}']);
  });

  it("sends a file's arguments in pieces ahead of the command, each small enough for the main loop", async () => {
    const { messages, handler } = recordingHandler();
    const bytes = Uint8Array.from({ length: 300 * 1024 }, (_, at) => at % 256);
    const encoded = await encodeBytes(bytes, undefined, undefined, true);
    await createDesktopBridge(handler).invoke("add_document", { fileName: "Scan.pdf", bytes: encoded });

    const feeds = messages.slice(0, -1).map((message) => JSON.parse(message) as { feed: string; part: string });
    expect(new Set(feeds.map((feed) => feed.feed)).size).toBe(1);
    expect(feeds.every((feed) => feed.part.length < 1024 * 1024)).toBe(true);
    expect(JSON.parse(feeds.map((feed) => feed.part).join(""))).toEqual({ fileName: "Scan.pdf", bytes: Array.from(bytes) });
    expect(JSON.parse(messages.at(-1)!)).toEqual({ cmd: "add_document", fed: feeds[0].feed });
  });

  it("stops at a refused piece and answers its refusal", async () => {
    const { messages, handler } = recordingHandler(() => ({ ok: false, error: "abgelehnt" }));
    const encoded = await encodeBytes(Uint8Array.of(1, 2, 3), undefined, undefined, true);
    await expect(createDesktopBridge(handler).invoke("add_document", { bytes: encoded })).rejects.toBe("abgelehnt");
    expect(messages).toHaveLength(1);
  });
});
