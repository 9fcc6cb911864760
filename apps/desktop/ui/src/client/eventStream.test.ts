import { describe, expect, it } from "vitest";
import { parseEventText } from "./eventStream";

describe("parseEventText", () => {
  it("reads complete events and keeps the unfinished tail", () => {
    const text =
      'data: {"kind":"event","name":"a","payload":1}\n\n: keep-alive\n\ndata: {"kind":"channel","id":3,"message":"x"}\r\n\r\ndata: {"kind":';
    const { frames, rest } = parseEventText(text);
    expect(frames).toEqual([
      { kind: "event", name: "a", payload: 1 },
      { kind: "channel", id: 3, message: "x" },
    ]);
    expect(rest).toBe('data: {"kind":');
  });

  it("joins data lines and skips what is no JSON", () => {
    const { frames } = parseEventText('data: {"kind":\ndata: "event"}\n\ndata: nope\n\n');
    expect(frames).toEqual([{ kind: "event" }]);
  });
});
