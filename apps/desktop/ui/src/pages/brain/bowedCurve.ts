// A link between two points of the brain page's canvases: a quadratic curve bowed sideways by
// `share` of its length, at most `most` px, with the point a share `s` along it.
export interface Point {
  x: number;
  y: number;
}

export function bowedCurve(from: Point, to: Point, most: number, share: number) {
  const length = Math.hypot(to.x - from.x, to.y - from.y) || 1;
  const bow = Math.min(most, share * length);
  const control = { x: (from.x + to.x) / 2 - ((to.y - from.y) / length) * bow, y: (from.y + to.y) / 2 + ((to.x - from.x) / length) * bow };
  const at = (s: number): Point => ({
    x: (1 - s) ** 2 * from.x + 2 * (1 - s) * s * control.x + s * s * to.x,
    y: (1 - s) ** 2 * from.y + 2 * (1 - s) * s * control.y + s * s * to.y,
  });
  return { control, at };
}
