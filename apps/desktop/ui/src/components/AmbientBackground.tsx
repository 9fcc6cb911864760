// Five fixed layers behind the frame; purely decorative.
export function AmbientBackground() {
  return (
    <div className="mv-ambient" aria-hidden="true">
      <div className="mv-ambient__void" />
      <div className="mv-ambient__light" />
      <div className="mv-ambient__stars" />
      <div className="mv-ambient__vignette" />
      <div className="mv-ambient__grain" />
    </div>
  );
}
