import { useTranslation } from "react-i18next";
import { useSessionStore } from "../client/sessionStore";

export function accountName(displayName: string | null, email: string | null): string | null {
  const trimmed = displayName?.trim();
  if (trimmed) return trimmed;
  return email ? email.split("@")[0] : null;
}

export function AccountCard() {
  const { t } = useTranslation("shell");
  const email = useSessionStore((s) => s.email);
  const displayName = useSessionStore((s) => s.displayName);
  const keyringTrouble = useSessionStore((s) => s.keyringTrouble);
  const known = accountName(displayName, email);
  // Who is signed in is unknown while the keyring cannot be read: the card says why, not "nobody".
  if (!known && keyringTrouble) {
    return (
      <div className="mv-account" title={keyringTrouble.text}>
        <span className="mv-account__name">{t("account.unknown")}</span>
        <span className="mv-account__why">{t(keyringTrouble.unreachable ? "account.keyringUnreachable" : "account.keyringLocked")}</span>
      </div>
    );
  }
  const name = known ?? t("account.noAccount");
  return (
    <div className="mv-account">
      <span className="mv-account__name" title={name}>
        {name}
      </span>
      {email && (
        <span className="mv-account__email" title={email}>
          {email}
        </span>
      )}
    </div>
  );
}
