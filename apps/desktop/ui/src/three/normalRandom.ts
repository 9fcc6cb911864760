// Normal deviates from a uniform generator (Box–Muller); the first uniform is kept off zero so
// that its logarithm stays finite. Pure: the layouts that use it run without the 3D engine.
export function normalRandom(uniform: () => number): () => number {
  return () => {
    const u = Math.max(1e-9, uniform());
    const v = uniform();
    return Math.sqrt(-2 * Math.log(u)) * Math.cos(2 * Math.PI * v);
  };
}
