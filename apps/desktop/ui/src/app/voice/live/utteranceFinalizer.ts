// Joins the transcript segments of one utterance and hands the utterance over once the user
// has been silent for `silenceMs` after the last segment, or after the relay's end of speech
// when no segment is pending.

export const utteranceSilenceMs = 3000;

export class UtteranceFinalizer {
  private finals: string[] = [];
  private interim = "";
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly onUtterance: (text: string) => void,
    private readonly silenceMs = utteranceSilenceMs,
  ) {}

  segment(text: string, final: boolean): void {
    this.stopTimer();
    if (final) {
      if (text.trim() !== "") this.finals.push(text);
      this.interim = "";
    } else {
      this.interim = text;
    }
    this.startTimer();
  }

  speechStarted(): void {
    this.stopTimer();
  }

  speechEnded(): void {
    if (this.timer === null && this.currentText() !== "") this.startTimer();
  }

  currentText(): string {
    return [...this.finals, this.interim].join(" ").replace(/\s+/g, " ").trim();
  }

  reset(): void {
    this.stopTimer();
    this.finals = [];
    this.interim = "";
  }

  private startTimer(): void {
    this.timer = setTimeout(() => {
      this.timer = null;
      const text = this.currentText();
      this.finals = [];
      this.interim = "";
      this.onUtterance(text);
    }, this.silenceMs);
  }

  private stopTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
