let nextChannelId = 1;

// The serve-mode bridge carries channel messages on its event stream, which may trail the
// command's answer by this much; a stream whose last message has not come yet waits for it.
export const trailingMessagesMs = 2000;

// Messages of a streaming command reach the handler strictly in index order: one that arrives
// early waits for those before it. The channel is released once the end marker's index is in.
export class Channel<T = unknown> {
  readonly id = nextChannelId++;
  private next = 0;
  private held = new Map<number, T>();
  private lastIndex: number | null = null;
  private released = false;
  onRelease: (() => void) | null = null;

  constructor(private readonly onMessage: (message: T) => void) {}

  receive(index: number, message: T): void {
    if (this.released || index < this.next) return;
    this.held.set(index, message);
    while (this.held.has(this.next)) {
      const ready = this.held.get(this.next) as T;
      this.held.delete(this.next);
      this.next += 1;
      this.onMessage(ready);
    }
    this.releaseWhenComplete();
  }

  end(lastIndex: number): void {
    this.lastIndex = lastIndex;
    this.releaseWhenComplete();
  }

  private releaseWhenComplete(): void {
    if (this.released || this.lastIndex === null || this.next <= this.lastIndex) return;
    this.released = true;
    this.held.clear();
    this.onRelease?.();
  }
}
