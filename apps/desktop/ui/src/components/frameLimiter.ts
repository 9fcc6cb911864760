// Lets a frame through only when a full frame interval (less a millisecond of slack) has passed.
export function frameLimiter(fps = 60): (now: number) => boolean {
  const interval = 1000 / fps - 1;
  let last = -Infinity;
  return (now) => {
    if (now - last < interval) return false;
    last = now;
    return true;
  };
}
