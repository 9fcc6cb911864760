// The pause after a spoken piece before the next one: longer after a sentence end than after a
// comma, none inside a sentence.
const closing = `["')\\]]?`;
const sentenceEnd = new RegExp(`[.!?\u2026:;\u2013\u2014-]${closing}$`);
const commaEnd = new RegExp(`,${closing}$`);

export function pauseAfterChunk(text: string): number {
  const trimmed = text.trim();
  if (sentenceEnd.test(trimmed)) return 75;
  if (commaEnd.test(trimmed)) return 50;
  return 0;
}

// The voice service's audio plays at the speech speed setting, kept between half and double.
export function playbackRate(speed: number): number | null {
  return Number.isFinite(speed) ? Math.min(2, Math.max(0.5, speed)) : null;
}
