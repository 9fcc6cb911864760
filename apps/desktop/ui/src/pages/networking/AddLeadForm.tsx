import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { Select } from "../../components/Select";
import type { Connections } from "./AccountsPanel";
import { leadPlatforms, type NewLead } from "./networkingTypes";

interface Props {
  connections: Connections;
  onAdd: (lead: NewLead) => Promise<boolean>;
}

// A new profile for the pipeline; both texts are needed and sent trimmed.
export function AddLeadForm({ connections, onAdd }: Props) {
  const { t } = useTranslation("networking");
  const [platform, setPlatform] = useState("instagram");
  const [user, setUser] = useState("");
  const [name, setName] = useState("");
  const connection = platform === "instagram" || platform === "tiktok" ? connections[platform] : null;
  const handle = connection?.status === "connected" ? (connection.accountName ?? connection.accountId) : null;

  const submit = async () => {
    const lead = { platform, platformUserId: user.trim(), displayName: name.trim() };
    if (lead.platformUserId === "" || lead.displayName === "") return;
    if (!(await onAdd(lead))) return;
    setUser("");
    setName("");
  };

  return (
    <form
      className="mv-lead-form"
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <label className="mv-lead-form__field">
        <span>{t("add.platform")}</span>
        <Select value={platform} onChange={(event) => setPlatform(event.currentTarget.value)}>
          {leadPlatforms.map((value) => (
            <option key={value} value={value}>
              {t(`platforms.${value}`)}
            </option>
          ))}
        </Select>
      </label>
      <label className="mv-lead-form__field">
        <span>{t("add.user")}</span>
        <Input value={user} onChange={(event) => setUser(event.currentTarget.value)} />
      </label>
      <label className="mv-lead-form__field">
        <span>{t("add.name")}</span>
        <Input value={name} onChange={(event) => setName(event.currentTarget.value)} />
      </label>
      <div className="mv-lead-form__actions">
        <Button variant="primary" type="submit">
          {t("add.submit")}
        </Button>
        {handle && <Badge tone="success">{t("add.connectedAs", { handle })}</Badge>}
      </div>
    </form>
  );
}
