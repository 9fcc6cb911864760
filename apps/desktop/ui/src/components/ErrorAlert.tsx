import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import type { ShownError } from "../client/errors";
import { settingsPath } from "../navigation/pageDefinitions";
import { Button } from "./Button";

// A failure in the page's words; one that only the cloud account allows leads to the sign-in.
export function ErrorAlert({ error }: { error: ShownError | null }) {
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
    </div>
  );
}
