import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { hasWindowShell } from "../../client/transport";
import { Button } from "../../components/Button";
import { downloadKeptFile } from "../../components/fileDownload";
import { invoicesApi } from "./invoicesApi";
import { invoiceFileName, type ListedInvoice, type XRechnungIssue } from "./invoiceTypes";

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

// The XRechnung button: open once written (in a browser: downloaded under the invoice's number),
// the count of missing details while any are missing, else write it.
export function XRechnungAction({ invoice, issues, path, onGenerate, onError }: Props) {
  const { t } = useTranslation("invoices");
  const shell = hasWindowShell();
  const open = (file: string) =>
    (shell ? invoicesApi.openPath(file) : downloadKeptFile(file, invoiceFileName(invoice, "xml"))).catch((failure) =>
      onError(errorMessage(failure)),
    );
  if (path) {
    return <Button onClick={() => void open(path)}>{t(shell ? "list.openXRechnung" : "list.downloadXRechnung")}</Button>;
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
          if (written) void open(written);
        })
      }
    >
      {t("list.generateXRechnung")}
    </Button>
  );
}
