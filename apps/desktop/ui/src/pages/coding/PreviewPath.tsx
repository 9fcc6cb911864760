import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Button } from "../../components/Button";
import { settingsPath } from "../../navigation/pageDefinitions";
import type { PreviewOutcome } from "./useCodingWorkspace";

// The preview's entry file, to copy; opened in a browser, or with the release that is missing
// for that and the way to program access.
export function PreviewPath({ preview }: { preview: PreviewOutcome }) {
  const { t } = useTranslation("coding");
  const navigate = useNavigate();
  const [copied, setCopied] = useState(false);
  const { path, browser } = preview;
  const copy = () =>
    navigator.clipboard
      ?.writeText(path)
      .then(() => setCopied(true))
      .catch(() => undefined);
  const missing =
    browser?.kind === "none" ? t("preview.noBrowser") : browser?.kind === "cannotOpen" ? t("preview.cannotOpen", { browser: browser.displayName }) : null;
  return (
    <div className="mv-coding-preview" role="status">
      <span>{browser?.kind === "ready" ? t("preview.opened", { browser: browser.displayName }) : t("preview.path")}</span>
      <code>{path}</code>
      <Button onClick={() => void copy()}>{copied ? t("preview.copied") : t("preview.copy")}</Button>
      {missing && (
        <p className="mv-coding-preview__missing">
          {missing}{" "}
          <Button variant="ghost" onClick={() => void navigate(settingsPath, { state: { category: "programs" } })}>
            {t("preview.toPrograms")}
          </Button>
        </p>
      )}
    </div>
  );
}
