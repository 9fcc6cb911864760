import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { useSessionStore } from "../../../client/sessionStore";
import type { CloudSessionStatus } from "../../../client/types";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Input } from "../../../components/Input";
import { settingsApi } from "../api";
import type { CloudSession } from "./useCloudSession";

type Running = "login" | "signup" | null;

function SessionBadge({ session }: { session: CloudSession }) {
  const { t } = useTranslation("settingsCloud");
  const email = session.status?.authenticated ? session.status.email : null;
  return (
    <div className="mv-settings-actions">
      <Badge tone={email ? "success" : "neutral"}>
        {email ? t("signIn.signedInAs", { email }) : t("signIn.signedOut")}
      </Badge>
      {session.error && (
        <Badge tone="error">
          {t("signIn.unreachable", { error: session.error })}
          {email && t("signIn.lastKnown")}
        </Badge>
      )}
    </div>
  );
}

// Signed in: "Abmelden"; signed out: e-mail and password with sign-in and sign-up.
export function SignInPanel({ session }: { session: CloudSession }) {
  const { t } = useTranslation("settingsCloud");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [running, setRunning] = useState<Running>(null);
  const [error, setError] = useState<string | null>(null);
  const signedIn = session.status?.authenticated === true;

  const enter = async (kind: Exclude<Running, null>) => {
    setRunning(kind);
    setError(null);
    try {
      const call = kind === "login" ? settingsApi.cloudLogin : settingsApi.cloudSignup;
      const status: CloudSessionStatus = await call(email.trim(), password);
      session.take(status);
      setPassword("");
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setRunning(null);
    }
  };
  const logout = async () => {
    await useSessionStore.getState().logout();
    await session.read();
  };
  const ready = email.trim() !== "" && password !== "" && running === null;

  return (
    <section className="mv-settings-panel">
      <h4 className="mv-settings-card__title">{t("signIn.title")}</h4>
      <SessionBadge session={session} />
      {signedIn ? (
        <Button onClick={() => void logout()}>{t("signIn.logout")}</Button>
      ) : (
        <form
          className="mv-settings-panel"
          onSubmit={(event) => {
            event.preventDefault();
            if (ready) void enter("login");
          }}
        >
          <label className="mv-settings-field">
            <span>{t("signIn.email")}</span>
            <Input type="email" autoComplete="username" value={email} onChange={(event) => setEmail(event.target.value)} />
          </label>
          <label className="mv-settings-field">
            <span>{t("signIn.password")}</span>
            <Input
              type="password"
              autoComplete="current-password"
              value={password}
              onChange={(event) => setPassword(event.target.value)}
            />
          </label>
          <div className="mv-settings-actions">
            <Button type="submit" variant="primary" disabled={!ready}>
              {running === "login" ? t("signIn.running") : t("signIn.login")}
            </Button>
            <Button disabled={!ready} onClick={() => void enter("signup")}>
              {running === "signup" ? t("signIn.running") : t("signIn.signup")}
            </Button>
          </div>
          {error && <Badge tone="error">{error}</Badge>}
        </form>
      )}
    </section>
  );
}
