import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { Input } from "../../../components/Input";
import { Select } from "../../../components/Select";
import { useBusyDialog } from "../../../components/useBusyDialog";
import { reasonCodes, type AdminMember } from "./adminApi";
import { adminErrorText, providerLabel, shortId } from "./adminFormat";
import { actionArguments, actionRules, mayConfirm, type ActionForm, type MemberAction } from "./memberActions";

export interface DialogRequest {
  action: MemberAction;
  provider?: string;
}

function textList(value: unknown): string[] {
  return Array.isArray(value) ? value.map(String) : [];
}

// Shows what the action does and keeps, asks for its reason, and runs it; the dialog stays
// open with the mapped error when the back end refuses.
export function ActionDialog({
  request,
  member,
  ownAccount,
  onDone,
  onClose,
}: {
  request: DialogRequest;
  member: AdminMember;
  ownAccount: boolean;
  onDone: (answer: unknown) => void;
  onClose: () => void;
}) {
  const { t } = useTranslation("settingsSecurity");
  const { action, provider } = request;
  const rule = actionRules[action];
  const [form, setForm] = useState<ActionForm>({
    reasonCode: reasonCodes[0],
    note: "",
    typedEmail: "",
    acknowledged: false,
  });
  const { dialog, running, setRunning, close } = useBusyDialog(onClose);
  const [error, setError] = useState<string | null>(null);

  const values = {
    provider: provider ? providerLabel(provider) : "",
    organisation: member.organizationName || t("admin.dialog.integration.thisOrganisation"),
  };
  const key = `admin.dialog.${action}`;
  const allowed = mayConfirm(action, form, { memberEmail: member.email, ownAccount, running });

  const confirm = async () => {
    setRunning(true);
    setError(null);
    try {
      onDone(await rule.run(actionArguments(action, form, { userId: member.userId, ownAccount, provider })));
    } catch (failure) {
      setError(adminErrorText(failure, t));
      setRunning(false);
    }
  };

  return (
    <div className="mv-overlay" onClick={(event) => event.target === event.currentTarget && close()}>
      <div
        ref={dialog}
        className="mv-overlay__panel mv-admin__dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="mv-admin-dialog-title"
      >
        <h3 id="mv-admin-dialog-title">{t(`${key}.title`, values)}</h3>
        <p>
          <strong>{member.displayName || t("admin.detail.noName")}</strong> · {member.email} ·{" "}
          {t("admin.dialog.id", { id: shortId(member.userId) })}
          {member.organizationName && ` · ${member.organizationName}`}
        </p>
        <h4>{t("admin.dialog.effectsTitle")}</h4>
        <ul>
          {textList(t(`${key}.effects`, { ...values, returnObjects: true })).map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
        {textList(t(`${key}.kept`, { ...values, returnObjects: true })).map((line) => (
          <p key={line} className="mv-settings-success">
            {line}
          </p>
        ))}
        {rule.needsReason && (
          <label className="mv-settings-field">
            <span>{t("admin.dialog.reason")}</span>
            <Select value={form.reasonCode} onChange={(event) => setForm({ ...form, reasonCode: event.target.value })}>
              {reasonCodes.map((code) => (
                <option key={code} value={code}>
                  {t(`admin.reason.${code}`)}
                </option>
              ))}
            </Select>
          </label>
        )}
        <label className="mv-settings-field">
          <span>
            {t("admin.dialog.note")}
            {rule.needsReason && form.reasonCode === "other" ? t("admin.dialog.noteRequired") : t("admin.dialog.noteOptional")}
          </span>
          <textarea
            className="mv-input"
            rows={2}
            maxLength={1000}
            placeholder={t("admin.dialog.notePlaceholder")}
            value={form.note}
            onChange={(event) => setForm({ ...form, note: event.target.value })}
          />
        </label>
        {rule.typedEmail && (
          <label className="mv-settings-field">
            <span>{t("admin.dialog.typeEmail")}</span>
            <Input
              placeholder={member.email}
              value={form.typedEmail}
              onChange={(event) => setForm({ ...form, typedEmail: event.target.value })}
            />
          </label>
        )}
        {rule.danger && ownAccount && (
          <label className="mv-settings-check">
            <input
              type="checkbox"
              checked={form.acknowledged}
              onChange={(event) => setForm({ ...form, acknowledged: event.target.checked })}
            />
            {t("admin.dialog.ownAccount")}
          </label>
        )}
        {error && (
          <p className="mv-settings-error" role="alert">
            {error}
          </p>
        )}
        <div className="mv-settings-actions">
          <Button variant={rule.danger ? "danger" : "primary"} disabled={!allowed} onClick={() => void confirm()}>
            {running ? t("admin.dialog.running") : t(`${key}.confirm`)}
          </Button>
          <Button variant="ghost" disabled={running} onClick={onClose}>
            {t("admin.dialog.cancel")}
          </Button>
        </div>
      </div>
    </div>
  );
}
