import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage, isUnconfirmedWrite } from "../../client/errors";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { NumberField } from "../../components/NumberField";
import { ModuleSection } from "../../components/ModuleSection";
import { Select } from "../../components/Select";
import { useRevealedForm } from "../../components/useRevealedForm";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { formatCents } from "../../texts/money";
import { useMoneyWrite, type ErrorLine } from "../../writes/useMoneyWrite";
import { useWriteIntent } from "../../writes/useWriteIntent";
import { AttemptList } from "../../writes/AttemptList";
import { formatIsoDate, paymentAttemptSummary, readBackPaymentRequest } from "./invoiceRequest";
import { invoicesApi, type PaymentRequest } from "./invoicesApi";
import { paymentMethods, type ListedInvoice, type Payment } from "./invoiceTypes";
import { todayIso } from "../../texts/todayIso";

interface Props {
  invoice: ListedInvoice;
  // Changes with every press of "Zahlungen": the form comes into view each time.
  opened: number;
  cloud: boolean;
  signedIn: boolean;
  onClose: () => void;
  onError: ErrorLine;
}

const paymentDomains = ["invoices", "banking", "payouts"] as const;

// The payments of one invoice and booking a new one, never twice.
export function PaymentPanel({ invoice, opened, cloud, signedIn, onClose, onError }: Props) {
  const { t } = useTranslation("invoices");
  const panel = useRevealedForm<HTMLDivElement>(opened);
  const intent = useWriteIntent("invoice_payment", String(invoice.id), signedIn);
  const write = useMoneyWrite(intent, onError);
  // Set after a booking until the payment list was read again.
  const stale = useRef(false);
  const [staleFailed, setStaleFailed] = useState(false);
  const [paidOn, setPaidOn] = useState(todayIso);
  const [amount, setAmount] = useState<number | null>(invoice.remainingCents > 0 ? invoice.remainingCents : invoice.totalCents);
  const [method, setMethod] = useState<string>("bank_transfer");
  const [note, setNote] = useState("");
  const money = (cents: number) => formatCents(cents, invoice.currency);

  useEffect(() => {
    onError(null);
  }, [onError]);

  const readPayments = useCallback(() => invoicesApi.payments(cloud, invoice.id), [cloud, invoice.id]);
  const listed = useDomainQuery("invoices", readPayments);
  const payments = listed.data;
  const load = listed.reload;
  useEffect(() => {
    if (payments === null) return;
    stale.current = false;
    setStaleFailed(false);
  }, [payments]);
  const readFailure = listed.error;
  useEffect(() => {
    if (readFailure === null) return;
    if (stale.current) setStaleFailed(true);
    else onError(readFailure);
  }, [readFailure, onError]);

  const book = async (request: PaymentRequest) => {
    const booked = await write.submit(
      request,
      (operationId) => invoicesApi.recordPayment(cloud, request, operationId),
      { failure: (failure) => (isUnconfirmedWrite(failure) ? t("payments.lost") : errorMessage(failure)) },
      () => void load(),
    );
    if (!booked) return;
    setAmount(null);
    setNote("");
    stale.current = true;
    bumpDomains(paymentDomains);
  };

  const record = () => {
    const cents = amount;
    // NaN, what the field could not read, is no amount either.
    if (cents === null || !(cents > 0)) {
      onError(t("payments.amountMissing"));
      return;
    }
    void book({ invoiceId: String(invoice.id), paidOn, amountCents: cents, method, note: note.trim() === "" ? null : note.trim() });
  };

  const remove = async (payment: Payment) => {
    if (!window.confirm(t("payments.confirmDelete", { amount: money(payment.amountCents) }))) return;
    try {
      await invoicesApi.deletePayment(cloud, payment.id);
      bumpDomains(paymentDomains);
    } catch (failure) {
      onError(errorMessage(failure));
    }
  };

  return (
    <ModuleSection
      title={t("payments.title", { invoiceNumber: invoice.invoiceNumber })}
      span="full"
      action={
        <Button variant="ghost" onClick={onClose}>
          {t("payments.close")}
        </Button>
      }
    >
      <div className="mv-invoice-payments" ref={panel}>
        <p className="mv-invoice-payments__summary">
          {t("payments.summary", { total: money(invoice.totalCents), paid: money(invoice.paidCents), remaining: money(invoice.remainingCents) })}
        </p>
        {(intent.unresolved.length > 0 || write.unsettled) && (
          <AttemptList
            namespace="invoices"
            texts="payments"
            intent={intent}
            unsettled={write.unsettled}
            summary={paymentAttemptSummary}
            readBack={readBackPaymentRequest}
            onRetry={(request) => void book(request as PaymentRequest)}
            onFinishUnsettled={() => void write.finishUnsettled()}
            onFound={() => bumpDomains(paymentDomains)}
            onError={onError}
            busy={write.busy}
          />
        )}
        {staleFailed && (
          <div className="mv-alert mv-alert--warning" role="alert">
            {t("payments.stale")}
            <Button variant="ghost" onClick={() => bumpDomains("invoices")}>
              {t("payments.refresh")}
            </Button>
          </div>
        )}
        {payments === null ? (
          <p>{t("payments.loading")}</p>
        ) : (
          <ul className="mv-invoice-payments__list">
            {payments.map((payment) => (
              <li key={String(payment.id)} className="mv-invoice-payment">
                <span>
                  {money(payment.amountCents)} · {formatIsoDate(payment.paidOn)} ·{" "}
                  {paymentMethods.includes(payment.method as (typeof paymentMethods)[number]) ? t(`methods.${payment.method}`) : payment.method}
                  {payment.note ? ` · ${payment.note}` : ""}
                </span>
                <Button variant="ghost" onClick={() => void remove(payment)}>
                  {t("payments.delete")}
                </Button>
              </li>
            ))}
          </ul>
        )}
        <div className="mv-invoice-payments__form">
          <label className="mv-invoice-field">
            <span>{t("payments.paidOn")}</span>
            <Input type="date" value={paidOn} onChange={(event) => setPaidOn(event.target.value)} />
          </label>
          <NumberField kind="money" label={t("payments.amount")} fieldClassName="mv-invoice-field" value={amount} onValueChange={setAmount} />
          <label className="mv-invoice-field">
            <span>{t("payments.method")}</span>
            <Select value={method} onChange={(event) => setMethod(event.target.value)}>
              {paymentMethods.map((name) => (
                <option key={name} value={name}>
                  {t(`methods.${name}`)}
                </option>
              ))}
            </Select>
          </label>
          <label className="mv-invoice-field">
            <span>{t("payments.note")}</span>
            <Input value={note} onChange={(event) => setNote(event.target.value)} />
          </label>
          <Button variant="primary" disabled={write.busy} onClick={record}>
            {write.busy ? t("payments.recording") : t("payments.record")}
          </Button>
        </div>
      </div>
    </ModuleSection>
  );
}
