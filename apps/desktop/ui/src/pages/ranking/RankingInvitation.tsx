import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { useModalA11y } from "../../components/useModalA11y";

export const maxNameLength = 24;

interface Props {
  proposedName: string;
  saving: boolean;
  onJoin: (name: string) => void;
  onDecline: () => void;
  onLater: () => void;
}

// The one-time question whether to join; Escape counts as declining.
export function RankingInvitation({ proposedName, saving, onJoin, onDecline, onLater }: Props) {
  const { t } = useTranslation("ranking");
  const [name, setName] = useState(proposedName.slice(0, maxNameLength));
  const [typed, setTyped] = useState(false);
  // The identity may answer after the dialog opened; what the user typed stays.
  useEffect(() => {
    if (!typed) setName(proposedName.slice(0, maxNameLength));
  }, [proposedName, typed]);
  const dialog = useRef<HTMLDivElement>(null);
  useModalA11y(dialog, onDecline);
  const trimmed = name.trim();
  const canJoin = trimmed.length >= 2 && trimmed.length <= maxNameLength && !saving;
  const list = (key: string) => (t(key, { returnObjects: true }) as string[]).map((item) => <li key={item}>{item}</li>);
  return (
    <div className="mv-ranking-invite__backdrop">
      <div ref={dialog} className="mv-ranking-invite" role="dialog" aria-modal="true" aria-labelledby="mv-ranking-invite-title">
        <h2 id="mv-ranking-invite-title">{t("invite.title")}</h2>
        <div className="mv-ranking-invite__lists">
          <div>
            <strong>{t("invite.shown")}</strong>
            <ul>{list("invite.shownItems")}</ul>
          </div>
          <div>
            <strong>{t("invite.private")}</strong>
            <ul>{list("invite.privateItems")}</ul>
          </div>
        </div>
        <label className="mv-ranking-field">
          <span>{t("invite.name")}</span>
          <Input
            value={name}
            maxLength={maxNameLength}
            onChange={(event) => {
              setTyped(true);
              setName(event.currentTarget.value);
            }}
          />
        </label>
        <div className="mv-ranking-invite__actions">
          <Button variant="primary" disabled={!canJoin} onClick={() => onJoin(trimmed)}>
            {saving ? t("invite.saving") : t("invite.join")}
          </Button>
          <Button disabled={saving} onClick={onDecline}>
            {t("invite.decline")}
          </Button>
          <Button variant="ghost" disabled={saving} onClick={onLater}>
            {t("invite.later")}
          </Button>
        </div>
      </div>
    </div>
  );
}
