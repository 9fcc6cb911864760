import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { classNames } from "../../../components/classNames";
import { Input } from "../../../components/Input";
import { Select } from "../../../components/Select";
import { adminApi, type AdminMember, type AdminOverview, type MemberQuery } from "./adminApi";
import { adminErrorText, relativeTime, shortId } from "./adminFormat";
import { chipQuery, chipsOfTab, type ListTab, type MemberChip } from "./memberFilters";
import { Pager } from "./Pager";
import { StatTile } from "./StatTile";
import { useDebounced } from "../../../components/useDebounced";
import { usePagedList } from "./usePagedList";

const pageSize = 25;
const sorts: MemberQuery["sort"][] = ["newest", "oldest", "name", "activity"];
const fetchMembers = (query: Omit<MemberQuery, "limit" | "offset">, limit: number, offset: number) =>
  adminApi.listMembers({ ...query, limit, offset }).then(({ members, total }) => ({ rows: members, total }));

function TabPanel({ tab, overview }: { tab: ListTab; overview: AdminOverview | null }) {
  const { t } = useTranslation("settingsSecurity");
  if (!overview || tab === "members") return null;
  const o = overview.overview;
  const connections = tab === "connections";
  const panel = connections ? "connectionsPanel" : "accessPanel";
  return (
    <section className="mv-settings-panel">
      <h4 className="mv-settings-card__title">{t(`admin.members.${panel}`)}</h4>
      <p className="mv-settings-muted">{t(`admin.members.${panel}Hint`)}</p>
      <div className="mv-admin__stats">
        {connections ? (
          <>
            <StatTile label={t("admin.overview.shopify")} value={o.shopifyConnections} />
            <StatTile label={t("admin.members.withWarning")} value={o.degradedConnections} />
            <StatTile label={t("admin.members.accountsTotal")} value={o.totalMembers} />
          </>
        ) : (
          <>
            <StatTile label={t("admin.overview.active")} value={o.activeMembers} />
            <StatTile label={t("admin.overview.suspended")} value={o.suspendedMembers} />
            <StatTile label={t("admin.overview.disconnected")} value={o.disconnectedMembers} />
          </>
        )}
      </div>
    </section>
  );
}

function MemberRow({ member, isAdmin, onOpen }: { member: AdminMember; isAdmin: boolean; onOpen: () => void }) {
  const { t } = useTranslation("settingsSecurity");
  return (
    <tr className="mv-admin__row" tabIndex={0} onClick={onOpen} onKeyDown={(event) => event.key === "Enter" && onOpen()}>
      <td>
        <span className="mv-admin__name">{member.displayName || member.email}</span>
        {isAdmin && <Badge tone="accent">{t("admin.members.admin")}</Badge>}
        <small className="mv-settings-muted">{member.email}</small>
      </td>
      <td>
        <code title={member.userId}>{shortId(member.userId)}</code>
      </td>
      <td>{member.organizationName ?? "—"}</td>
      <td>{t(`admin.status.${member.accountStatus}`)}</td>
      <td>
        {member.connectionCount > 0
          ? t("admin.members.activeConnections", { count: member.connectionCount })
          : t("admin.members.noConnections")}
        {member.hasShopify && <Badge tone="success">Shopify</Badge>}
      </td>
      <td>{relativeTime(member.lastSignInAt, t)}</td>
    </tr>
  );
}

export function MemberList({
  tab,
  chip,
  onChip,
  overview,
  reloadKey,
  onOpen,
}: {
  tab: ListTab;
  chip: MemberChip;
  onChip: (chip: MemberChip) => void;
  overview: AdminOverview | null;
  reloadKey: number;
  onOpen: (member: AdminMember) => void;
}) {
  const { t } = useTranslation("settingsSecurity");
  const [typed, setTyped] = useState("");
  const [sort, setSort] = useState<MemberQuery["sort"]>("newest");
  const search = useDebounced(typed.trim(), 250);
  const query = { search: search || null, ...chipQuery(chip), sort };
  const list = usePagedList(query, pageSize, fetchMembers, reloadKey);
  const admins = new Set((overview?.adminEmails ?? []).map((email) => email.toLowerCase()));
  const rows = list.page?.rows ?? [];

  return (
    <div className="mv-admin__members">
      <TabPanel tab={tab} overview={overview} />
      <div className="mv-admin__filters">
        <Input
          type="search"
          aria-label={t("admin.members.search")}
          placeholder={t("admin.members.search")}
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
        />
        <Select
          aria-label={t("admin.members.sort")}
          value={sort}
          onChange={(event) => setSort(event.target.value as MemberQuery["sort"])}
        >
          {sorts.map((id) => (
            <option key={id} value={id}>
              {t(`admin.members.sort_${id}`)}
            </option>
          ))}
        </Select>
      </div>
      <div className="mv-admin__chips" role="group">
        {chipsOfTab[tab].map((id) => (
          <button
            key={id}
            type="button"
            aria-pressed={id === chip}
            className={classNames("mv-admin__chip", id === chip && "mv-admin__chip--on")}
            onClick={() => onChip(id)}
          >
            {t(`admin.members.chip_${id}`)}
          </button>
        ))}
      </div>
      {list.loading && !list.page && <p className="mv-settings-muted">{t("admin.members.loading")}</p>}
      {list.error !== null && (
        <div className="mv-settings-notice">
          <p className="mv-settings-error">{adminErrorText(list.error, t)}</p>
          <Button onClick={list.retry}>{t("admin.retry")}</Button>
        </div>
      )}
      {list.page && rows.length === 0 && (
        <p className="mv-settings-muted">{search || chip !== "all" ? t("admin.members.noMatch") : t("admin.members.none")}</p>
      )}
      {rows.length > 0 && (
        <table className="mv-admin__table">
          <thead>
            <tr>
              {(["member", "id", "organization", "status", "connections", "lastSignIn"] as const).map((column) => (
                <th key={column}>{t(`admin.members.columns.${column}`)}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((member) => (
              <MemberRow
                key={member.userId}
                member={member}
                isAdmin={admins.has(member.email.toLowerCase())}
                onOpen={() => onOpen(member)}
              />
            ))}
          </tbody>
        </table>
      )}
      <Pager list={list} />
    </div>
  );
}
