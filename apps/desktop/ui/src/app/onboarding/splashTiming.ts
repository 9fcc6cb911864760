// When the welcome splash plays its chime and leaves, in milliseconds since it appeared.
export const chimeAtMs = 3300;
export const earliestLeaveMs = 4200;
export const latestLeaveMs = 6000;
export const reducedMotionLeaveMs = 250;
export const fadeOutMs = 260;

export function splashMayLeave(elapsedMs: number, tasksSettled: boolean): boolean {
  return elapsedMs >= earliestLeaveMs && (tasksSettled || elapsedMs >= latestLeaveMs);
}
