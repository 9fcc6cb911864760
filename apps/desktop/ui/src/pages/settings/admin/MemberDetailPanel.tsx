import type { TFunction } from "i18next";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { formatGermanTime } from "../../../texts/formatTime";
import { useAdminMember, type AdminMember, type MemberDetail } from "./adminApi";
import { adminErrorText, providerLabel } from "./adminFormat";
import { ActionDialog, type DialogRequest } from "./ActionDialog";

function successText(request: DialogRequest, member: AdminMember, answer: unknown, t: TFunction) {
  const count = (answer as { connectionsDisconnected?: number } | null)?.connectionsDisconnected ?? 0;
  return t(`admin.dialog.${request.action}.done`, {
    email: member.email,
    count,
    provider: request.provider ? providerLabel(request.provider) : "",
  });
}

function AccountFacts({ detail }: { detail: MemberDetail }) {
  const { t } = useTranslation("settingsSecurity");
  const m = detail.member;
  const facts: [string, string][] = [
    ["organization", m.organizationName ?? "—"],
    ["role", m.orgRole],
    ["registered", formatGermanTime(m.registeredAt, false)],
    ["lastSignIn", formatGermanTime(m.lastSignInAt)],
    ["emailConfirmed", m.emailConfirmed ? t("admin.detail.yes") : t("admin.detail.no")],
    ["authBan", m.bannedUntil ? t("admin.detail.banActive") : t("admin.detail.banNone")],
    ["userId", m.userId],
  ];
  return (
    <dl className="mv-admin__facts">
      {facts.map(([key, value]) => (
        <div key={key}>
          <dt>{t(`admin.detail.${key}`)}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}

function Connections({ detail, onDisconnect }: { detail: MemberDetail; onDisconnect: (provider: string) => void }) {
  const { t } = useTranslation("settingsSecurity");
  if (detail.connections.length === 0) return <p className="mv-settings-muted">{t("admin.detail.noConnections")}</p>;
  return (
    <ul className="mv-admin__connections">
      {detail.connections.map((connection) => (
        <li key={connection.provider}>
          <span>{providerLabel(connection.provider)}</span>
          <Badge>{t(`admin.connectionStatus.${connection.status}`)}</Badge>
          {connection.maskedIdentifier && <code>{connection.maskedIdentifier}</code>}
          {connection.hasError && <Badge tone="error">{t("admin.detail.connectionError")}</Badge>}
          {connection.status !== "not_configured" && (
            <Button variant="ghost" onClick={() => onDisconnect(connection.provider)}>
              {t("admin.detail.disconnect")}
            </Button>
          )}
        </li>
      ))}
    </ul>
  );
}

// A member's account, connections and controls beside the list; Escape or a click beside it
// closes it unless an action dialog is open.
export function MemberDetailPanel({
  userId,
  ownEmail,
  onClose,
  onActionDone,
}: {
  userId: string;
  ownEmail: string | null;
  onClose: () => void;
  onActionDone: (message: string) => void;
}) {
  const { t } = useTranslation("settingsSecurity");
  const asked = useAdminMember(userId);
  // A failed read shows its failure, not what an earlier one answered.
  const detail = asked.error === null ? asked.data : null;
  const [dialog, setDialog] = useState<DialogRequest | null>(null);

  useEffect(() => {
    if (dialog) return;
    const onKeyDown = (event: KeyboardEvent) => event.key === "Escape" && onClose();
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [dialog, onClose]);

  const done = (request: DialogRequest, member: AdminMember, answer: unknown) => {
    setDialog(null);
    void asked.reload();
    onActionDone(successText(request, member, answer, t));
  };

  return (
    <div className="mv-admin__backdrop" onClick={(event) => event.target === event.currentTarget && !dialog && onClose()}>
      <aside className="mv-admin__detail" aria-label={t("admin.detail.account")}>
        <Button variant="ghost" className="mv-admin__close" onClick={onClose}>
          {t("admin.detail.close")}
        </Button>
        {asked.loading && <p className="mv-settings-muted">{t("admin.detail.loading")}</p>}
        {asked.error !== null && (
          <div className="mv-settings-notice">
            <p className="mv-settings-error">{adminErrorText({ message: asked.error }, t)}</p>
            <Button onClick={() => void asked.reload()}>{t("admin.retry")}</Button>
          </div>
        )}
        {detail && (
          <MemberDetailBody
            detail={detail}
            own={ownEmail !== null && ownEmail.toLowerCase() === detail.member.email.toLowerCase()}
            onAction={setDialog}
          />
        )}
      </aside>
      {dialog && detail && (
        <ActionDialog
          request={dialog}
          member={detail.member}
          ownAccount={ownEmail !== null && ownEmail.toLowerCase() === detail.member.email.toLowerCase()}
          onDone={(answer) => done(dialog, detail.member, answer)}
          onClose={() => setDialog(null)}
        />
      )}
    </div>
  );
}

function MemberDetailBody({
  detail,
  own,
  onAction,
}: {
  detail: MemberDetail;
  own: boolean;
  onAction: (request: DialogRequest) => void;
}) {
  const { t } = useTranslation("settingsSecurity");
  const m = detail.member;
  const reason = detail.accountState.reasonCode;
  return (
    <>
      <header className="mv-admin__detail-head">
        <h3>{m.displayName || t("admin.detail.noName")}</h3>
        <span>{m.email}</span>
        <Badge tone={m.accountStatus === "active" ? "success" : "warning"}>{t(`admin.status.${m.accountStatus}`)}</Badge>
        {own && <Badge tone="accent">{t("admin.detail.own")}</Badge>}
      </header>
      {m.accountStatus !== "active" && (
        <div className="mv-settings-notice mv-settings-notice--warning">
          <p>{m.accountStatus === "suspended" ? t("admin.detail.suspended") : t("admin.detail.disconnected")}</p>
          {reason && (
            <p>
              {t("admin.detail.reason")}
              {t(`admin.reason.${reason}`, reason)}
            </p>
          )}
          <p>{t("admin.detail.noDataDeleted")}</p>
        </div>
      )}
      <h4>{t("admin.detail.account")}</h4>
      <AccountFacts detail={detail} />
      <h4>{t("admin.detail.connections")}</h4>
      <Connections detail={detail} onDisconnect={(provider) => onAction({ action: "integration", provider })} />
      <h4>{t("admin.detail.control")}</h4>
      <p className="mv-settings-muted">{t("admin.detail.controlHint")}</p>
      <div className="mv-settings-actions">
        {m.accountStatus === "active" ? (
          <Button variant="danger" onClick={() => onAction({ action: "suspend" })}>
            {t("admin.detail.suspend")}
          </Button>
        ) : (
          <Button onClick={() => onAction({ action: "reactivate" })}>{t("admin.detail.reactivate")}</Button>
        )}
        <Button onClick={() => onAction({ action: "revoke" })}>{t("admin.detail.revoke")}</Button>
        <Button variant="danger" onClick={() => onAction({ action: "emergency" })}>
          {t("admin.detail.emergency")}
        </Button>
      </div>
      {detail.accountState.sessionsRevokedAt && (
        <p className="mv-settings-muted">
          {t("admin.detail.sessionsRevoked", { time: formatGermanTime(detail.accountState.sessionsRevokedAt) })}
        </p>
      )}
    </>
  );
}
