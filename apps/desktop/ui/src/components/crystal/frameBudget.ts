// Frames slower than this, on the median of the last ones, mean the view cannot keep the
// crystal moving (a software rasterizer): it then holds a still frame.
export const slowFrameMs = 50;
export const judgedFrames = 30;

// Whether the display's frames (the times between them, newest last) keep up with the scene.
export function keepsUp(intervals: readonly number[]): boolean {
  if (intervals.length < judgedFrames) return true;
  const sorted = [...intervals].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] <= slowFrameMs;
}
