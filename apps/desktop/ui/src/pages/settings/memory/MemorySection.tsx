import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { isCloudActive } from "../../../client/types";
import { useCloudSession } from "../../../client/useCloudSession";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { bumpDomains } from "../../../refresh/domainStore";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import type { Memory } from "../api";
import { SettingError } from "../SettingError";
import { CloudImport } from "./CloudImport";
import { MemoryItem } from "./MemoryItem";
import { cloudMemories, localMemories, type MemorySource } from "./memorySource";
import { supersededIds } from "./memoryView";
import { MirrorNotes } from "./MirrorNotes";

type Listed = { state: "loading" } | { state: "failed"; reason: string } | { state: "listed"; memories: Memory[] };

// Reloads with the data domain "memory"; a failed load waits for "Erneut versuchen". No source
// yet: the card still waits for the cloud session.
function useMemoryList(source: MemorySource | null): [Listed, () => Promise<boolean>] {
  const query = useDomainQuery("memory", source && source.list, { retry: false });
  if (query.error !== null) return [{ state: "failed", reason: query.error }, query.reload];
  if (query.data === null) return [{ state: "loading" }, query.reload];
  return [{ state: "listed", memories: query.data }, query.reload];
}

// The facts the assistant keeps about the user: the cloud account's, mirrored on this device,
// in cloud mode; otherwise the local store's.
export function MemorySection() {
  const { t } = useTranslation("memory");
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const source = session.loading ? null : cloud ? cloudMemories : localMemories;
  const [listed, reload] = useMemoryList(source);
  const [error, setError] = useState<string | null>(null);

  const act = useCallback(async (action: () => Promise<unknown>) => {
    setError(null);
    try {
      await action();
      bumpDomains("memory");
      return true;
    } catch (failure) {
      setError(errorMessage(failure));
      return false;
    }
  }, []);

  return (
    <Card className="mv-settings-card mv-memory">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("title")}</h4>
        {cloud && <Badge tone="accent">{t("cloudBadge")}</Badge>}
      </div>
      <p className="mv-settings-card__description">{t("intro")}</p>
      <p className="mv-settings-muted">
        <strong>{cloud ? t("cloudPlace") : t("localOnly")}</strong>
        {cloud ? t("cloudPlaceDetail") : t("localOnlyDetail")}
      </p>
      <MirrorNotes ready={!session.loading} />
      {cloud && <CloudImport act={act} />}
      <SettingError error={error} />
      {listed.state === "loading" && <p className="mv-settings-muted">{t("loading")}</p>}
      {listed.state === "failed" && (
        <div className="mv-settings-notice">
          <p>{t("loadFailed", { reason: listed.reason })}</p>
          <Button onClick={() => void reload()}>{t("retry")}</Button>
        </div>
      )}
      {listed.state === "listed" && listed.memories.length === 0 && <p className="mv-settings-muted">{t("empty")}</p>}
      {listed.state === "listed" && listed.memories.length > 0 && source && (
        <MemoryEntries memories={listed.memories} source={source} act={act} />
      )}
    </Card>
  );
}

function MemoryEntries({
  memories,
  source,
  act,
}: {
  memories: Memory[];
  source: MemorySource;
  act: (action: () => Promise<unknown>) => Promise<boolean>;
}) {
  const superseded = supersededIds(memories);
  return (
    <ul className="mv-memory__list">
      {memories.map((memory) => (
        <MemoryItem
          key={memory.id}
          memory={memory}
          superseded={superseded.has(String(memory.id))}
          source={source}
          act={act}
        />
      ))}
    </ul>
  );
}
