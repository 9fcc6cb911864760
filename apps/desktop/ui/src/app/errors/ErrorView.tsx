import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { errorText } from "../../texts/errorText";
import type { CaughtError } from "./caughtError";

export type ErrorScope = "app" | "module";

interface Props {
  scope: ErrorScope;
  label?: string;
  caught: CaughtError | null;
  onRetry: () => void;
  onGoHome?: () => void;
}

function title(scope: ErrorScope, label?: string): string {
  if (label) return errorText("titleWithLabel", "„{{label}}“ konnte nicht geladen werden", { label });
  return scope === "app"
    ? errorText("titleApp", "Mirevast konnte nicht geladen werden")
    : errorText("titleModule", "Dieser Bereich konnte nicht geladen werden");
}

function description(scope: ErrorScope): string {
  return scope === "app"
    ? errorText(
        "descriptionApp",
        "Ein unerwarteter Fehler hat die Oberfläche gestoppt. Deine Daten sind davon nicht betroffen — sie liegen in der lokalen Datenbank, nicht in der Ansicht.",
      )
    : errorText(
        "descriptionModule",
        "Der Rest von Mirevast läuft weiter. Du kannst diesen Bereich neu laden oder zu einem anderen Modul wechseln.",
      );
}

export function ErrorView({ scope, label, caught, onRetry, onGoHome }: Props) {
  useTranslation("errors"); // re-render when the language changes
  const [showDetails, setShowDetails] = useState(false);
  const [copied, setCopied] = useState(false);
  const details = [caught?.message ?? "", caught?.stack ?? ""].filter(Boolean).join("\n\n");

  const copy = () =>
    navigator.clipboard
      ?.writeText(details)
      .then(() => setCopied(true))
      .catch(() => undefined);

  return (
    <div className="mv-error" role="alert">
      <div className="mv-error__box">
        <span className="mv-error__mark" aria-hidden="true">
          !
        </span>
        <h2 className="mv-error__title">{title(scope, label)}</h2>
        <p className="mv-error__description">{description(scope)}</p>
        <div className="mv-error__actions">
          <Button variant="primary" onClick={onRetry}>
            {errorText("retry", "Erneut versuchen")}
          </Button>
          {onGoHome && (
            <Button variant="secondary" onClick={onGoHome}>
              {errorText("goHome", "Zur Startseite")}
            </Button>
          )}
          {scope === "app" && (
            <Button variant="secondary" onClick={() => window.location.reload()}>
              {errorText("reload", "Neu laden")}
            </Button>
          )}
        </div>
        <Button variant="ghost" aria-expanded={showDetails} onClick={() => setShowDetails((v) => !v)}>
          {showDetails
            ? errorText("hideDetails", "Technische Details ausblenden")
            : errorText("showDetails", "Technische Details anzeigen")}
        </Button>
        {showDetails && (
          <div className="mv-error__details">
            <pre className="mv-error__stack">{details}</pre>
            <Button variant="ghost" onClick={copy}>
              {copied ? errorText("copied", "Kopiert") : errorText("copyDetails", "Details kopieren")}
            </Button>
            <p className="mv-error__note">
              {errorText("redactedNote", "Beträge, IBANs, E-Mail-Adressen und Schlüssel sind entfernt.")}
            </p>
          </div>
        )}
      </div>
    </div>
  );
}
