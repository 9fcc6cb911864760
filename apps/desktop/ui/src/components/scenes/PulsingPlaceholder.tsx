import "./scenes.css";

// What stands where a 3D scene will be while its chunk loads: a pulsing round of its size.
export function PulsingPlaceholder({ size }: { size: number }) {
  return <div className="mv-hero-placeholder" style={{ width: size, height: size }} aria-hidden="true" />;
}
