import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";

// The preview's entry file, to open in the browser by hand.
export function PreviewPath({ path }: { path: string }) {
  const { t } = useTranslation("coding");
  const [copied, setCopied] = useState(false);
  const copy = () =>
    navigator.clipboard
      ?.writeText(path)
      .then(() => setCopied(true))
      .catch(() => undefined);
  return (
    <div className="mv-coding-preview">
      <span>{t("preview.path")}</span>
      <code>{path}</code>
      <Button onClick={() => void copy()}>{copied ? t("preview.copied") : t("preview.copy")}</Button>
    </div>
  );
}
