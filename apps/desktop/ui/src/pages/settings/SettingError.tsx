// A card's error text above its controls; nothing without one.
export function SettingError({ error }: { error: string | null }) {
  if (!error) return null;
  return (
    <p className="mv-settings-error" role="alert">
      {error}
    </p>
  );
}
