import "./scenes.css";

// What stands where a 3D scene will be while its chunk loads: a pulsing round of its size;
// `still` where nothing is loading yet.
export function PulsingPlaceholder({ size, still = false }: { size: number; still?: boolean }) {
  const className = `mv-hero-placeholder${still ? " mv-hero-placeholder--still" : ""}`;
  return <div className={className} style={{ width: size, height: size }} aria-hidden="true" />;
}
