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
  const unknownKey = keyringTrouble?.unreachable ? "account.keyringUnreachable" : "account.keyringLocked";
  const name = known ?? t(keyringTrouble ? unknownKey : "account.noAccount");
  return (
    <div className="mv-account">
      <span className="mv-account__name" title={known || !keyringTrouble ? name : keyringTrouble.text}>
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
