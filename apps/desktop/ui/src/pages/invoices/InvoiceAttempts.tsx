import { useTranslation } from "react-i18next";
import { ModuleSection } from "../../components/ModuleSection";
import { bumpDomains } from "../../refresh/domainStore";
import { AttemptList } from "../../writes/AttemptList";
import { invoiceAttemptSummary, readBackInvoiceRequest } from "./invoiceRequest";
import type { InvoiceWrites } from "./useInvoiceWrites";

// The invoice attempts whose outcome is still open, while there are any.
export function InvoiceAttempts({ writes, cloud }: { writes: InvoiceWrites; cloud: boolean }) {
  const { t } = useTranslation("invoices");
  const { intent, write } = writes;
  if (intent.unresolved.length === 0 && !write.unsettled) return null;
  return (
    <ModuleSection title={t("attempts.title")} span="full">
      <AttemptList
        namespace="invoices"
        texts="attempts"
        intent={intent}
        unsettled={write.unsettled}
        summary={invoiceAttemptSummary}
        readBack={(stored) => readBackInvoiceRequest(stored, cloud)}
        onRetry={(request) => void writes.retry(request)}
        onFinishUnsettled={() => void write.finishUnsettled()}
        onFound={() => bumpDomains("invoices")}
        onError={writes.setError}
        busy={write.busy}
      />
    </ModuleSection>
  );
}
