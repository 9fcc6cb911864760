export interface StreamFrame {
  kind: "event" | "channel";
  name?: string;
  payload?: unknown;
  id?: number | string;
  message?: unknown;
}

// Splits server-sent-event text into the JSON values of its complete events; the unfinished
// tail is handed back to be continued by the next chunk.
export function parseEventText(text: string): { frames: StreamFrame[]; rest: string } {
  const blocks = text.replace(/\r\n?/g, "\n").split("\n\n");
  const rest = blocks.pop() ?? "";
  const frames: StreamFrame[] = [];
  for (const block of blocks) {
    const data = block
      .split("\n")
      .filter((line) => line.startsWith("data:"))
      .map((line) => line.slice(5).replace(/^ /, ""))
      .join("\n");
    if (data === "") continue;
    try {
      frames.push(JSON.parse(data) as StreamFrame);
    } catch {
      // A frame that is no JSON carries nothing for us.
    }
  }
  return { frames, rest };
}

const reconnectDelayMs = 1000;

// Reads GET /events with fetch (so it carries the bridge token) and reconnects when it drops.
export class EventStream {
  private opened: Promise<void> | null = null;

  constructor(
    // Read at each connect, so a token taken after a restart is used by the next attempt.
    private readonly authorization: () => string,
    private readonly onFrame: (frame: StreamFrame) => void,
  ) {}

  // Resolves once the stream is connected, so nothing sent afterwards can be missed.
  open(): Promise<void> {
    this.opened ??= new Promise((connected) => void this.run(connected));
    return this.opened;
  }

  private async run(connected: () => void): Promise<void> {
    for (;;) {
      try {
        const response = await fetch("/events", { headers: { Authorization: this.authorization() } });
        if (response.ok && response.body) {
          connected();
          await this.read(response.body);
        }
      } catch {
        // A dropped stream is opened again below.
      }
      await new Promise((resume) => setTimeout(resume, reconnectDelayMs));
    }
  }

  private async read(body: ReadableStream<Uint8Array>): Promise<void> {
    const reader = body.getReader();
    const decoder = new TextDecoder();
    let pending = "";
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      const { frames, rest } = parseEventText(pending + decoder.decode(value, { stream: true }));
      pending = rest;
      frames.forEach(this.onFrame);
    }
  }
}
