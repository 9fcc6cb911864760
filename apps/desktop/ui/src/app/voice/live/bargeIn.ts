// The user talking over the assistant: an input level of at least 0.055 (root mean square, full
// scale 1) held for 180 ms while the assistant speaks. Fed once per display frame.

export const bargeInLevel = 0.055;
export const bargeInHoldMs = 180;

export class BargeInDetector {
  private since: number | null = null;

  // True when this frame completes a barge-in; the detector then starts over.
  feed(level: number, atMs: number, assistantSpeaking: boolean): boolean {
    if (!assistantSpeaking || level < bargeInLevel) {
      this.since = null;
      return false;
    }
    this.since ??= atMs;
    if (atMs - this.since < bargeInHoldMs) return false;
    this.since = null;
    return true;
  }
}
