// Benchmarks read when the crystal first showed: its scene's first finished frame, or the still
// picture that stands in for the scene.
export function markHeroShown(): void {
  performance.mark("mirevast:hero-shown");
}
