import "./three.css";

// Stands where a 3D view will be while its chunk loads, at the view's height.
export function ScenePlaceholder({ height }: { height: number }) {
  return <div className="mv-scene-placeholder" style={{ height }} aria-hidden="true" />;
}
