import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { shownError, type ShownError } from "../../client/errors";
import { isCloudActive, type RecordId } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { classNames } from "../../components/classNames";
import { useDebounced } from "../../components/useDebounced";
import { ErrorAlert } from "../../components/ErrorAlert";
import { EmptyState } from "../../components/EmptyState";
import { Input } from "../../components/Input";
import { ModuleSection } from "../../components/ModuleSection";
import { ListPager } from "../../components/paging/ListPager";
import { usePagedQuery, type ListWindow } from "../../components/paging/usePagedQuery";
import { InsightCard } from "../../components/workspace/InsightCard";
import { moduleEntry } from "../../components/workspace/moduleEntry";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { AccountsPanel, useConnections } from "./AccountsPanel";
import { AddLeadForm } from "./AddLeadForm";
import { LeadItem } from "./LeadItem";
import { networkingApi } from "./networkingApi";
import { networkingInsight } from "./networkingInsight";
import { leadStatuses, type NewLead } from "./networkingTypes";
import { OutreachComposer } from "./OutreachComposer";
import { useOutreachComposer } from "./useOutreachComposer";
import "./networking.css";
import { registerNetworkingTexts } from "./texts/registerNetworkingTexts";

registerNetworkingTexts();

export const searchDelayMs = 300;

const bump = () => bumpDomains("networking");

// The lead pipeline: profiles taken in by hand, moved through their stages, drafts prepared
// from templates and sent by the user in the platform's own app; the default message with
// its preview; the connected accounts. Cloud mode works on the organisation's hosted rows.
export function NetworkingPage() {
  const { t } = useTranslation("networking");
  const navigate = useNavigate();
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const [filter, setFilter] = useState<string | null>(null);
  const [search, setSearch] = useState("");
  const query = useDebounced(search, searchDelayMs).trim();
  const [selectedId, setSelectedId] = useState<RecordId | null>(null);
  const [error, setError] = useState<ShownError | null>(null);
  const readLeads = useCallback((window: ListWindow) => networkingApi.leads(cloud, filter, cloud ? "" : query, window), [cloud, filter, query]);
  const list = usePagedQuery("networking", session.loading ? null : readLeads);
  const pipeline = list.query;
  const leads = list.rows;
  const readSide = useCallback(async () => {
    const [templates, total, fresh, converted] = await Promise.all([
      networkingApi.templates(cloud),
      networkingApi.leadCount(cloud, null),
      networkingApi.leadCount(cloud, "new"),
      networkingApi.leadCount(cloud, "converted"),
    ]);
    return { templates, counts: { total, fresh, converted } };
  }, [cloud]);
  const side = useDomainQuery("networking", session.loading ? null : readSide);
  const { connections, reload: reloadConnections } = useConnections();
  const selected = leads.find((lead) => lead.id === selectedId) ?? null;
  const composer = useOutreachComposer(selected);
  const searching = !cloud && query !== "";

  const add = async (lead: NewLead) => {
    try {
      await networkingApi.createLead(cloud, lead);
      setError(null);
      bump();
      return true;
    } catch (failure) {
      setError(shownError(failure));
      return false;
    }
  };
  const changed = async (work: Promise<unknown>) => {
    await work;
    bump();
    await Promise.all([pipeline.reload(), side.reload()]);
  };

  const insight = networkingInsight(side.data?.counts ?? { total: null, fresh: null, converted: null }, t);
  const empty = searching
    ? t("pipeline.emptySearch", { query })
    : filter !== null
      ? t("pipeline.emptyFilter")
      : t("pipeline.emptyAll");

  return (
    <ModuleWorkspace
      page={pageDefinitions.networking}
      entry={moduleEntry(t, "004", () => void navigate("/"))}
      title={t("title")}
      subtitle={t("subtitle")}
      badge={cloud ? <Badge tone="accent">{t("cloudBadge")}</Badge> : undefined}
      talkLabel={t("talk")}
      onTalk={() => void navigate("/chat")}
      insight={
        <div className="mv-networking__insight">
          <AccountsPanel connections={connections} onChanged={reloadConnections} />
          <OutreachComposer composer={composer} selected={selected} />
          <InsightCard accent="networking" metrics={insight.metrics} recommendation={insight.recommendation} />
        </div>
      }
    >
      <ModuleSection title={t("add.title")} hint={t("add.hint")} span="full">
        <AddLeadForm connections={connections} onAdd={add} />
        <ErrorAlert error={error} />
      </ModuleSection>
      <ModuleSection title={t("pipeline.title")} hint={t("pipeline.hint")} span="full">
        {!cloud && (
          <Input
            type="search"
            className="mv-networking__search"
            aria-label={t("pipeline.search")}
            placeholder={t("pipeline.search")}
            value={search}
            onChange={(event) => setSearch(event.currentTarget.value)}
          />
        )}
        <div className="mv-networking__chips" role="group">
          {[null, ...leadStatuses].map((status) => (
            <button
              key={status ?? "all"}
              type="button"
              className={classNames("mv-networking__chip", filter === status && "mv-networking__chip--on")}
              aria-pressed={filter === status}
              onClick={() => setFilter(status)}
            >
              {status === null ? t("pipeline.all") : t(`status.${status}`)}
            </button>
          ))}
        </div>
        {pipeline.error && (
          <p className="mv-alert mv-alert--error" role="alert">
            {pipeline.error}
          </p>
        )}
        {!pipeline.loading && leads.length === 0 && <EmptyState title={t("pipeline.empty")} body={empty} />}
        <div className="mv-networking__leads">
          {leads.map((lead) => (
            <LeadItem
              key={String(lead.id)}
              lead={lead}
              cloud={cloud}
              selected={lead.id === selectedId}
              templates={side.data?.templates ?? []}
              onSelect={() => setSelectedId(lead.id === selectedId ? null : lead.id)}
              onStatus={(status) => changed(networkingApi.setStatus(cloud, lead.id, status))}
              onEdit={(edited) => changed(networkingApi.updateLead(lead.id, edited))}
              onDelete={() => changed(networkingApi.deleteLead(lead.id))}
            />
          ))}
        </div>
        <ListPager list={list} />
      </ModuleSection>
    </ModuleWorkspace>
  );
}
