import { useCallback, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { LineIcon } from "../../components/LineIcon";
import { countBadge, type FrameNotification } from "./frameStatus";
import { useDismissedStore } from "./useFrameState";
import { useOutsideClose } from "./useOutsideClose";

// The notifications the frame derives from its state; a dismissed one stays away for the run.
export function NotificationBell({ notifications }: { notifications: FrameNotification[] }) {
  const { t } = useTranslation("shell");
  const [open, setOpen] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useOutsideClose(rootRef, open, close);
  const dismiss = useDismissedStore((s) => s.dismiss);
  const count = notifications.length;
  return (
    <div ref={rootRef} className="mv-bell">
      <button
        type="button"
        className="mv-round-button"
        aria-label={count > 0 ? t("notifications.bellAriaUnread", { count }) : t("notifications.bellAria")}
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <LineIcon size={18}>
          <path d="M6 16V11a6 6 0 0 1 12 0v5l1.5 2h-15L6 16zM10 20a2 2 0 0 0 4 0" />
        </LineIcon>
        {count > 0 && <span className="mv-count-badge mv-bell__badge">{countBadge(count)}</span>}
      </button>
      {open && (
        <div className="mv-bell__panel mv-pop-in" role="region" aria-label={t("notifications.title")}>
          <h2 className="mv-section-title">{t("notifications.title")}</h2>
          {count === 0 ? (
            <p className="mv-bell__empty">{t("notifications.empty")}</p>
          ) : (
            <ul className="mv-bell__list">
              {notifications.map((notification) => (
                <li key={notification.id} className={`mv-bell__item mv-bell__item--${notification.type}`}>
                  <span className="mv-bell__type">{t(`notifications.type.${notification.type}`)}</span>
                  <span className="mv-bell__message">{t(notification.messageKey, { detail: notification.detail })}</span>
                  <button type="button" className="mv-icon-button" aria-label={t("notifications.dismissAria")} onClick={() => dismiss(notification.id)}>
                    ×
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
    </div>
  );
}
