import { describe, expect, it, vi } from "vitest";
import { createDesktopBridge } from "./desktopBridge";

describe("the window's bridge", () => {
  it("hands a file's bytes over as the typed array itself, the rest as plain values", async () => {
    const postMessage = vi.fn((_message: unknown) => Promise.resolve({ ok: true, value: null }));
    const bytes = new Uint8Array([0, 7, 255]);
    await createDesktopBridge({ postMessage }).invoke("add_document", { fileName: "a.txt", bytes });
    const message = postMessage.mock.calls[0][0] as { cmd: string; args: Record<string, unknown> };
    expect(message.cmd).toBe("add_document");
    expect(message.args.fileName).toBe("a.txt");
    expect(message.args.bytes).toBe(bytes);
  });
});
