import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { Card } from "../../components/Card";
import { Input } from "../../components/Input";
import type { SiteRequirement } from "./codingTypes";
import { emptyRequirement, requirementOf, type RequirementFields } from "./requirementForm";

interface Props {
  busy: boolean;
  name: string;
  onName: (name: string) => void;
  onCreate: () => void;
  onCreateFromRequirement: (requirement: SiteRequirement) => Promise<boolean>;
}

// A new project: empty with its starter page, or generated from a short requirement.
export function CreateCard({ busy, name, onName, onCreate, onCreateFromRequirement }: Props) {
  const { t } = useTranslation("coding");
  const [fields, setFields] = useState<RequirementFields>(emptyRequirement);
  const set = (key: keyof RequirementFields) => (value: string) => setFields((current) => ({ ...current, [key]: value }));
  const blankName = name.trim() === "";
  const field = (key: keyof RequirementFields, label: string, placeholder?: string) => (
    <label className="mv-coding-field">
      <span>{label}</span>
      <Input value={fields[key]} placeholder={placeholder} onChange={(event) => set(key)(event.target.value)} />
    </label>
  );
  return (
    <Card className="mv-coding-create">
      <div className="mv-coding-create__row">
        <label className="mv-coding-field">
          <span>{t("newProject.label")}</span>
          <Input value={name} placeholder={t("newProject.placeholder")} onChange={(event) => onName(event.target.value)} />
        </label>
        <Button variant="primary" disabled={busy || blankName} onClick={onCreate}>
          {t("newProject.create")}
        </Button>
      </div>
      <details className="mv-coding-requirement">
        <summary>{t("requirement.summary")}</summary>
        <div className="mv-coding-requirement__grid">
          {field("title", t("requirement.title"))}
          {field("tagline", t("requirement.tagline"))}
          <label className="mv-coding-field mv-coding-field--wide">
            <span>{t("requirement.sections")}</span>
            <textarea
              className="mv-input"
              rows={3}
              value={fields.sections}
              placeholder={t("requirement.sectionsPlaceholder")}
              onChange={(event) => set("sections")(event.target.value)}
            />
          </label>
          {field("contactEmail", t("requirement.contactEmail"))}
          {field("accentColor", t("requirement.accentColor"), "#1f6feb")}
        </div>
        <Button
          variant="primary"
          disabled={busy || blankName || fields.title.trim() === ""}
          onClick={() => void onCreateFromRequirement(requirementOf(fields))}
        >
          {t("requirement.create")}
        </Button>
      </details>
    </Card>
  );
}
