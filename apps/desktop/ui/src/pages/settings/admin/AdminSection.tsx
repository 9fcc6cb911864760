import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { api } from "../../../client/api";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { classNames } from "../../../components/classNames";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { settingsApi } from "../api";
import { useTransientFlag } from "../useTransientFlag";
import { useAdminOverview, useRecentAuditEntries, type AdminMember } from "./adminApi";
import { adminErrorText } from "./adminFormat";
import { AuditLogTab } from "./AuditLogTab";
import { adminTabs, firstChip, isListTab, type AdminTab, type MemberChip } from "./memberFilters";
import { MemberDetailPanel } from "./MemberDetailPanel";
import { MemberList } from "./MemberList";
import { OverviewTab } from "./OverviewTab";

type Access = { state: "checking" } | { state: "denied"; reason: string | null } | { state: "granted"; email: string | null };

async function readAccess(): Promise<Access> {
  const [admin, status] = await Promise.all([settingsApi.isMirevastAdmin(), api.getCloudSessionStatus()]);
  return admin ? { state: "granted", email: status.email } : { state: "denied", reason: null };
}

// The operator check and the operator's own address, asked together, and again for another
// account.
function useAccess(): [Access, () => void] {
  const { data, error, pending, loading, reload } = useDomainQuery([], readAccess, { retry: false });
  const access: Access =
    loading || pending ? { state: "checking" } : error !== null ? { state: "denied", reason: error } : (data ?? { state: "checking" });
  return [access, () => void reload()];
}

// The operator console of the hosted service. The back end checks, runs and records every
// action; this only shows, filters, asks for a reason and confirms.
export function AdminSection() {
  const { t } = useTranslation("settingsSecurity");
  const [access, retry] = useAccess();
  if (access.state === "checking") return <p className="mv-settings-muted">{t("admin.checking")}</p>;
  if (access.state === "denied") {
    return (
      <Card className="mv-settings-card">
        <p className="mv-settings-error">{access.reason ?? t("admin.denied")}</p>
        <Button onClick={retry}>{t("admin.retry")}</Button>
      </Card>
    );
  }
  return <AdminConsole ownEmail={access.email} />;
}

function AdminConsole({ ownEmail }: { ownEmail: string | null }) {
  const { t } = useTranslation("settingsSecurity");
  const [reloadKey, setReloadKey] = useState(0);
  const [tab, setTab] = useState<AdminTab>("overview");
  const [chip, setChip] = useState<MemberChip>("all");
  const [openMember, setOpenMember] = useState<AdminMember | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const note = useTransientFlag(6000);
  const overview = useAdminOverview();
  const recent = useRecentAuditEntries();
  const readOverview = overview.reload;
  const readRecent = recent.reload;
  const reload = useCallback(() => {
    setReloadKey((n) => n + 1);
    void readOverview();
    void readRecent();
  }, [readOverview, readRecent]);

  const choose = (next: AdminTab, nextChip: MemberChip = firstChip(next)) => {
    setTab(next);
    setChip(nextChip);
  };
  const actionDone = (text: string) => {
    setMessage(text);
    note.show();
    reload();
  };
  const overviewError = overview.error;

  return (
    <Card className="mv-settings-card mv-admin">
      <header className="mv-admin__head">
        <div>
          <h3>{t("admin.title")}</h3>
          <p className="mv-settings-muted">{t("admin.subtitle")}</p>
        </div>
        <span className="mv-settings-muted">{ownEmail}</span>
        <Button onClick={reload}>{t("admin.refresh")}</Button>
      </header>
      {note.shown && message && (
        <p className="mv-settings-success" role="status">
          {message}
        </p>
      )}
      <div className="mv-admin__tabs" role="tablist">
        {adminTabs.map((id) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={id === tab}
            className={classNames("mv-admin__tab", id === tab && "mv-admin__tab--on")}
            onClick={() => choose(id)}
          >
            {t(`admin.tabs.${id}`)}
          </button>
        ))}
      </div>
      {tab === "overview" && (
        <OverviewTab overview={overview} recent={recent} onViewSuspended={() => choose("security", "suspended")} />
      )}
      {isListTab(tab) && (
        <MemberList
          key={tab}
          tab={tab}
          chip={chip}
          onChip={setChip}
          overview={overviewError === null ? overview.data : null}
          reloadKey={reloadKey}
          onOpen={setOpenMember}
        />
      )}
      {tab === "audit" && <AuditLogTab reloadKey={reloadKey} />}
      {overviewError && tab !== "overview" && (
        <p className="mv-settings-error">{adminErrorText({ message: overviewError }, t)}</p>
      )}
      {openMember && (
        <MemberDetailPanel
          userId={openMember.userId}
          ownEmail={ownEmail}
          onClose={() => setOpenMember(null)}
          onActionDone={actionDone}
        />
      )}
    </Card>
  );
}
