import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { classNames } from "../../../components/classNames";
import type { Memory } from "../api";
import { formatMediumDate } from "../../../texts/formatTime";
import { MemoryHistory } from "./MemoryHistory";
import type { MemorySource } from "./memorySource";
import { MemoryTextEditor } from "./MemoryTextEditor";
import { memoryBadge, quotedContent, sourceName } from "./memoryView";

type Open = "edit" | "replace" | "history" | null;

// One memory with its actions; only one of edit, replace and history is open at a time.
export function MemoryItem({
  memory,
  superseded,
  source,
  act,
}: {
  memory: Memory;
  superseded: boolean;
  source: MemorySource;
  act: (action: () => Promise<unknown>) => Promise<boolean>;
}) {
  const { t, i18n } = useTranslation("memory");
  const [open, setOpen] = useState<Open>(null);
  const badge = memoryBadge(memory, superseded);
  const toggle = (panel: Exclude<Open, null>) => setOpen(open === panel ? null : panel);
  const submit = async (action: () => Promise<unknown>) => {
    if (await act(action)) setOpen(null);
  };
  const remove = () => {
    if (window.confirm(t("deleteQuestion", { content: quotedContent(memory.content) }))) {
      void act(() => source.remove(memory.id));
    }
  };

  return (
    <li className={classNames("mv-memory__item", superseded && "mv-memory__item--superseded")}>
      <div className="mv-memory__line">
        <div>
          <p className="mv-memory__content">{memory.content}</p>
          <small className="mv-settings-muted">
            {formatMediumDate(memory.createdAt, i18n.language)} · {sourceName(memory.source, t)}
          </small>
        </div>
        <Badge tone={badge.tone}>{t(badge.key)}</Badge>
      </div>
      <div className="mv-settings-actions">
        {memory.validationStatus === "pending" && (
          <>
            <Button onClick={() => void act(() => source.confirm(memory.id))}>{t("confirm")}</Button>
            <Button onClick={() => void act(() => source.reject(memory.id))}>{t("reject")}</Button>
          </>
        )}
        <Button variant="ghost" onClick={() => toggle("edit")}>
          {t("edit")}
        </Button>
        <Button variant="ghost" onClick={() => toggle("replace")}>
          {t("replace")}
        </Button>
        {source.history && (
          <Button variant="ghost" onClick={() => toggle("history")}>
            {t("history")}
          </Button>
        )}
        <Button variant="danger" onClick={remove}>
          {t("delete")}
        </Button>
      </div>
      {open === "edit" && (
        <MemoryTextEditor
          initial={memory.content}
          hint={t("editHint")}
          submitLabel={t("save")}
          onSubmit={(content) => void submit(() => source.edit(memory.id, content))}
          onCancel={() => setOpen(null)}
        />
      )}
      {open === "replace" && (
        <MemoryTextEditor
          initial={memory.content}
          hint={t("replaceHint")}
          submitLabel={t("replace")}
          onSubmit={(content) => void submit(() => source.replace(memory.id, content))}
          onCancel={() => setOpen(null)}
        />
      )}
      {open === "history" && source.history && <MemoryHistory id={memory.id} load={source.history} />}
    </li>
  );
}
