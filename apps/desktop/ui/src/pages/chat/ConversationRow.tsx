import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import type { Conversation } from "../../client/chatTypes";
import { errorMessage } from "../../client/errors";
import { classNames } from "../../components/classNames";
import { LineIcon } from "../../components/LineIcon";

interface Props {
  conversation: Conversation;
  active: boolean;
  onOpen: () => void;
  onRename: (title: string) => Promise<void>;
  onDelete: () => void;
}

// One stored conversation: opens on a click, renames inline (double click or the pencil),
// deletes after the browser's confirmation.
export function ConversationRow({ conversation, active, onOpen, onRename, onDelete }: Props) {
  const { t } = useTranslation("chat");
  const [editing, setEditing] = useState(false);
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const field = useRef<HTMLInputElement>(null);
  // Enter saves, and the blur that follows must not save a second time.
  const busy = useRef(false);
  const title = conversation.title;

  useEffect(() => {
    if (editing) field.current?.select();
  }, [editing]);

  const close = () => {
    setEditing(false);
    setFailure(null);
  };
  const save = async () => {
    if (busy.current || !field.current) return;
    const wanted = field.current.value.trim();
    if (wanted === "" || wanted === title) return close();
    busy.current = true;
    setSaving(true);
    try {
      await onRename(wanted);
      close();
    } catch (error) {
      setFailure(errorMessage(error));
    } finally {
      busy.current = false;
      setSaving(false);
    }
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      void save();
    } else if (event.key === "Escape") {
      event.preventDefault();
      close();
    }
  };

  return (
    <li className={classNames("mv-conversation", active && "mv-conversation--active")} aria-current={active || undefined}>
      {editing ? (
        <div className="mv-conversation__edit">
          <input
            ref={field}
            className="mv-input"
            aria-label={t("list.titleField")}
            defaultValue={title}
            disabled={saving}
            onKeyDown={onKeyDown}
            onBlur={() => void save()}
          />
          {failure && <p className="mv-conversation__error">{failure}</p>}
        </div>
      ) : (
        <button type="button" className="mv-conversation__open" onClick={onOpen} onDoubleClick={() => setEditing(true)}>
          {title}
        </button>
      )}
      {!editing && (
        <span className="mv-conversation__actions">
          <button type="button" className="mv-icon-button" aria-label={`${t("list.rename")}: ${title}`} onClick={() => setEditing(true)}>
            <LineIcon size={14}>
              <path d="M4 20h4L19 9l-4-4L4 16v4zM14 6l4 4" />
            </LineIcon>
          </button>
          <button type="button" className="mv-icon-button" aria-label={`${t("list.delete")}: ${title}`} onClick={onDelete}>
            <LineIcon size={14}>
              <path d="M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13" />
            </LineIcon>
          </button>
        </span>
      )}
    </li>
  );
}
