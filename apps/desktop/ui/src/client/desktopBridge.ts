import { Channel } from "./channel";
import { argumentParts, argumentText, type ArgumentPart } from "./encodedBytes";
import type { Transport } from "./transport";

// The desktop window's bridge: a script message handler whose reply settles the call. Events and
// channel messages arrive as "mirevast-bridge" events on the window, in the order they were sent.
// A message goes as its JSON text, which the window copies as it is and reads off its main loop.
// A call carrying a file goes in pieces ahead of the command, each read into the call's byte
// buffer and let go: one text of the whole file would be copied several times on its way.
interface MessageHandler {
  postMessage(message: string): Promise<unknown>;
}

type Reply = { ok: true; value?: unknown } | { ok: false; error: unknown };
type Frame =
  | { kind: "event"; name: string; payload: unknown }
  | { kind: "channel"; id: number | string; message: unknown };

export const bridgeEventName = "mirevast-bridge";

export function desktopHandler(): MessageHandler | null {
  const host = window as { webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> } };
  return host.webkit?.messageHandlers?.mirevast ?? null;
}

export function createDesktopBridge(handler: MessageHandler): Transport {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const channels = new Map<string, { channel: Channel; received: number }>();

  window.addEventListener(bridgeEventName, (event) => {
    const frame = (event as CustomEvent<Frame>).detail;
    if (frame.kind === "event") {
      listeners.get(frame.name)?.forEach((listener) => listener(frame.payload));
    } else if (frame.kind === "channel") {
      const open = channels.get(String(frame.id));
      if (open) open.channel.receive(open.received++, frame.message);
    }
  });

  const track = (channel: Channel) => {
    channels.set(String(channel.id), { channel, received: 0 });
    channel.onRelease = () => channels.delete(String(channel.id));
  };
  // Every message sent before the answer has arrived by the time the reply settles.
  const finish = (channel: Channel) => channel.end((channels.get(String(channel.id))?.received ?? 0) - 1);

  const post = async (text: string): Promise<Reply> => {
    try {
      return (await handler.postMessage(text)) as Reply;
    } catch {
      throw "Das Programm ist nicht erreichbar.";
    }
  };

  let fedCalls = 0;
  const feedCall = async (name: string, parts: readonly ArgumentPart[]): Promise<Reply> => {
    const call = `call-${++fedCalls}`;
    for (const part of parts) {
      const reply = await post(JSON.stringify({ feed: call, part: await argumentText([part]) }));
      if (!reply.ok) return reply;
    }
    return post(JSON.stringify({ cmd: name, fed: call }));
  };
  const send = async (name: string, args: Record<string, unknown>): Promise<Reply> => {
    const parts = argumentParts(args);
    if (parts.length > 1) return feedCall(name, parts);
    return post(`{"cmd":${JSON.stringify(name)},"args":${await argumentText(parts)}}`);
  };

  return {
    windowShell: true,
    async invoke(name, args) {
      const streaming = Object.values(args).filter((value): value is Channel => value instanceof Channel);
      streaming.forEach(track);
      try {
        const reply = await send(name, args);
        if (reply.ok) return reply.value ?? null;
        throw reply.error;
      } finally {
        streaming.forEach(finish);
      }
    },
    listen(event, listener) {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set.add(listener));
      // The shell holds back events such as opened links until the page says it listens.
      if (set.size === 1) void post(JSON.stringify({ listen: event })).catch(() => undefined);
      return () => void set.delete(listener);
    },
  };
}
