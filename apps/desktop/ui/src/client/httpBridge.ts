import { Channel } from "./channel";
import { argumentParts } from "./encodedBytes";
import { EventStream, type StreamFrame } from "./eventStream";
import type { Transport } from "./transport";

// Messages of a channel travel on the event stream, which may trail the command's answer.
const channelDrainMs = 2000;

async function readJson(response: Response): Promise<{ value: unknown } | null> {
  try {
    return { value: JSON.parse(await response.text()) };
  } catch {
    return null;
  }
}

// A refused token means the program was started again with a new one since this page loaded.
const restartedText =
  "Das Programm wurde neu gestartet und kennt diese Seite nicht mehr. Kopiere die Adresse, die es beim Start ausgegeben hat (…/#token=…), in die Adresszeile dieses Tabs.";

// 200 carries the result; 400 and 404 carry the failure value itself, and 413 (a body too
// large) and 503 (every place for an upload taken) the program's own text. Anything else is the
// bridge refusing or breaking, reported as a plain text like the shell's own refusals.
const carriesFailure = new Set([400, 404, 413, 503]);

function failureOf(status: number, body: { value: unknown } | null): unknown {
  if (carriesFailure.has(status) && body) return body.value;
  if (status === 401) return { message: restartedText, code: "bridge_token_refused" };
  if (status === 403) return "Die Verbindung zum Programm wurde abgelehnt.";
  return `Unerwartete Antwort des Programms (HTTP ${status}).`;
}

// One text, or a blob of the pieces when large bytes ride along, so they are never joined here.
function requestBody(args: Record<string, unknown>): string | Blob {
  const parts = argumentParts(args);
  return parts.length === 1 && typeof parts[0] === "string" ? parts[0] : new Blob(parts, { type: "application/json" });
}

function channelsIn(args: Record<string, unknown>): Channel[] {
  return Object.values(args).filter((value): value is Channel => value instanceof Channel);
}

// The serve-mode bridge: POST /ipc/<command> and one server-sent-event stream.
export function createHttpBridge(token: string): Transport & { useToken: (token: string) => void } {
  let authorization = `Bearer ${token}`;
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const channels = new Map<string, { channel: Channel; received: number }>();

  const dispatch = (frame: StreamFrame) => {
    if (frame.kind === "event" && frame.name) {
      listeners.get(frame.name)?.forEach((handler) => handler(frame.payload));
    } else if (frame.kind === "channel") {
      const open = channels.get(String(frame.id));
      if (open) open.channel.receive(open.received++, frame.message);
    }
  };
  const stream = new EventStream(() => authorization, dispatch);

  const track = (channel: Channel) => {
    channels.set(String(channel.id), { channel, received: 0 });
    channel.onRelease = () => channels.delete(String(channel.id));
  };
  const finish = (channel: Channel) =>
    setTimeout(() => channel.end((channels.get(String(channel.id))?.received ?? 0) - 1), channelDrainMs);

  const post = async (name: string, args: Record<string, unknown>) => {
    let response: Response;
    try {
      response = await fetch(`/ipc/${name}`, {
        method: "POST",
        headers: { Authorization: authorization, "Content-Type": "application/json" },
        body: requestBody(args),
      });
    } catch {
      throw "Das Programm ist nicht erreichbar.";
    }
    const body = await readJson(response);
    if (response.ok) return body?.value ?? null;
    throw failureOf(response.status, body);
  };

  return {
    windowShell: false,
    useToken(next) {
      authorization = `Bearer ${next}`;
    },
    async invoke(name, args) {
      const streaming = channelsIn(args);
      if (streaming.length === 0) return post(name, args);
      await stream.open();
      streaming.forEach(track);
      try {
        return await post(name, args);
      } finally {
        streaming.forEach(finish);
      }
    },
    listen(event, handler) {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set.add(handler));
      void stream.open();
      return () => void set.delete(handler);
    },
  };
}
