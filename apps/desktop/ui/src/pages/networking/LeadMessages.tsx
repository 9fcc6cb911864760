import { useCallback, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { Select } from "../../components/Select";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { networkingApi } from "./networkingApi";
import type { Lead, OutreachMessage, OutreachTemplate } from "./networkingTypes";

interface Props {
  cloud: boolean;
  lead: Lead;
  templates: OutreachTemplate[];
  platformName: string;
}

const statusTone = (status: string) => (status === "sent_manually" ? "success" : status === "approved" ? "accent" : "neutral");

const noMessages: OutreachMessage[] = [];

// The drafts of one lead: a new one from a template, then approve or discard, copy and mark as
// sent by hand. The list is read again after every step.
export function LeadMessages({ cloud, lead, templates, platformName }: Props) {
  const { t } = useTranslation("networking");
  const read = useCallback(() => networkingApi.messages(cloud, lead.id), [cloud, lead.id]);
  const query = useDomainQuery("networking", read, { retry: false });
  const messages = query.data ?? noMessages;
  const [templateId, setTemplateId] = useState<string>(templates[0] ? String(templates[0].id) : "");
  const [stepError, setError] = useState<string | null>(null);
  const error = stepError ?? query.error;
  const { reload: readAgain } = query;
  // A step's failure stays until the list is read again.
  const reload = useCallback(async () => {
    if (await readAgain()) setError(null);
  }, [readAgain]);
  useEffect(() => {
    if (templateId === "" && templates[0]) setTemplateId(String(templates[0].id));
  }, [templates, templateId]);

  const step = async (work: () => Promise<unknown>, changesLead = false) => {
    try {
      await work();
      setError(null);
      if (changesLead) bumpDomains("networking");
    } catch (failure) {
      setError(errorMessage(failure));
    }
    await reload();
  };
  const chosen = templates.find((template) => String(template.id) === templateId);

  return (
    <div className="mv-lead__messages">
      <div className="mv-lead__draft">
        <Select aria-label={t("messages.template")} value={templateId} onChange={(event) => setTemplateId(event.currentTarget.value)}>
          {templates.map((template) => (
            <option key={String(template.id)} value={String(template.id)}>
              {template.name}
            </option>
          ))}
        </Select>
        <Button disabled={!chosen} onClick={() => chosen && void step(() => networkingApi.draft(cloud, lead.id, chosen.id))}>
          {t("messages.draft")}
        </Button>
      </div>
      {messages.length === 0 && <p className="mv-lead__muted">{t("messages.none")}</p>}
      {messages.map((message) => (
        <div key={String(message.id)} className="mv-lead__message">
          <p className="mv-lead__text">{message.draftedText}</p>
          <div className="mv-lead__message-actions">
            <Badge tone={statusTone(message.status)}>{t(`messages.status.${message.status}`, { defaultValue: message.status })}</Badge>
            {message.status === "drafted" && (
              <>
                <Button variant="ghost" onClick={() => void step(() => networkingApi.skip(cloud, message.id))}>
                  {t("messages.discard")}
                </Button>
                <Button onClick={() => void step(() => networkingApi.approve(cloud, message.id))}>{t("messages.approve")}</Button>
              </>
            )}
            {message.status === "approved" && (
              <>
                <Button onClick={() => void navigator.clipboard?.writeText(message.draftedText)}>{t("messages.copy")}</Button>
                <span className="mv-lead__muted">{t("messages.paste", { platform: platformName })}</span>
                <Button variant="primary" onClick={() => void step(() => networkingApi.markSent(cloud, message.id), true)}>
                  {t("messages.markSent")}
                </Button>
              </>
            )}
          </div>
        </div>
      ))}
      {error && (
        <p className="mv-tone--error" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}
