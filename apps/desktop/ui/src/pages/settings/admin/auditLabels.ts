import type { TFunction } from "i18next";
import type { BadgeTone } from "../../../components/Badge";
import { auditActions } from "./adminApi";

export const auditActionLabel = (action: string, t: TFunction) =>
  (auditActions as readonly string[]).includes(action) ? t(`admin.action.${action}`) : action;

export function resultTone(result: string): BadgeTone {
  if (result === "success") return "success";
  if (result === "denied") return "warning";
  return "error";
}
