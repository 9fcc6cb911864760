import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { hasWindowShell } from "../../client/transport";
import { Button } from "../../components/Button";
import { invoicesApi } from "./invoicesApi";
import type { ListedInvoice, XRechnungIssue } from "./invoiceTypes";

interface Props {
  invoice: ListedInvoice;
  issues: XRechnungIssue[] | undefined;
  path: string | undefined;
  onGenerate: () => Promise<string | null>;
  onError: (text: string) => void;
}

// The rule may be empty or missing.
export const issueText = (issue: XRechnungIssue) =>
  `${issue.message} (${[issue.bt, issue.rule].filter((part) => typeof part === "string" && part.trim() !== "").join(", ")})`;

// The XRechnung button: open once written, the count of missing details while any are missing,
// else write it.
export function XRechnungAction({ issues, path, onGenerate, onError }: Props) {
  const { t } = useTranslation("invoices");
  const shell = hasWindowShell();
  const open = (file: string) => invoicesApi.openPath(file).catch((failure) => onError(errorMessage(failure)));
  if (path) {
    return shell ? (
      <Button onClick={() => void open(path)}>{t("list.openXRechnung")}</Button>
    ) : (
      <code className="mv-invoice-path">{t("list.savedAt", { path })}</code>
    );
  }
  if (issues && issues.length > 0) {
    return (
      <Button disabled title={t("list.xrechnungMissingHint")}>
        {t("list.xrechnungMissing", { count: issues.length })}
      </Button>
    );
  }
  return (
    <Button
      title={t("list.generateXRechnungHint")}
      onClick={() =>
        void onGenerate().then((written) => {
          if (written && shell) void open(written);
        })
      }
    >
      {t("list.generateXRechnung")}
    </Button>
  );
}
