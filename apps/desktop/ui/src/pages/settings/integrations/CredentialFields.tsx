import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { Input } from "../../../components/Input";
import { SettingError } from "../SettingError";

// The secret of a connection card's app: a password field whose label says when a stored secret
// is kept by leaving it blank, and why it is unknown whether one is stored when the keyring could
// not be read (`unreadable`).
export function SecretField(props: {
  label: string;
  placeholder: string;
  stored: boolean;
  unreadable?: string | null;
  value: string;
  onChange: (value: string) => void;
}) {
  const { t } = useTranslation("settingsIntegrations");
  return (
    <>
      <SettingError error={props.unreadable ?? null} />
      <label className="mv-settings-field">
        <span>
          {props.label}
          {props.stored && ` ${t("keptIfBlank")}`}
        </span>
        <Input
          type="password"
          autoComplete="off"
          placeholder={props.placeholder}
          value={props.value}
          onChange={(event) => props.onChange(event.target.value)}
        />
      </label>
    </>
  );
}

// Saving the credentials and connecting, each with its running label; without what connecting
// needs, the button stays off and the notice says what is missing.
export function SaveAndConnect(props: {
  busy: string | null;
  canConnect: boolean;
  onSave: () => void;
  onConnect: () => void;
  texts: { save: string; saving: string; connect: string; connecting: string; needsSettings: string };
}) {
  const working = props.busy !== null;
  return (
    <>
      <div className="mv-settings-actions">
        <Button disabled={working} onClick={props.onSave}>
          {props.busy === "saving" ? props.texts.saving : props.texts.save}
        </Button>
        <Button variant="primary" disabled={working || !props.canConnect} onClick={props.onConnect}>
          {props.busy === "connecting" ? props.texts.connecting : props.texts.connect}
        </Button>
      </div>
      {!props.canConnect && <p className="mv-settings-muted">{props.texts.needsSettings}</p>}
    </>
  );
}
