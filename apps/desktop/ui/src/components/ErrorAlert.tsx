import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import type { ShownError } from "../client/errors";
import { settingsPath } from "../navigation/pageDefinitions";
import { Button } from "./Button";

// A failure in the page's words; one that only the cloud account allows leads to the sign-in,
// and a read that failed can be tried again at once (`onRetry`).
export function ErrorAlert({ error, onRetry }: { error: ShownError | null; onRetry?: () => void }) {
  const { t } = useTranslation("shell");
  const navigate = useNavigate();
  if (!error) return null;
  return (
    <div className="mv-alert mv-alert--error" role="alert">
      <span>{error.text}</span>
      {error.signIn && (
        <Button variant="primary" onClick={() => void navigate(settingsPath, { state: { category: "cloud" } })}>
          {t("signInForWrite")}
        </Button>
      )}
      {onRetry && (
        <Button variant="secondary" onClick={onRetry}>
          {t("retry")}
        </Button>
      )}
    </div>
  );
}
