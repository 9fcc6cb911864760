import { Card } from "../../../components/Card";
import { DeleteAccountPanel } from "./DeleteAccountPanel";
import { ExportPanel } from "./ExportPanel";
import { UnattributedNotice } from "./UnattributedNotice";

export function PrivacyCard() {
  return (
    <Card className="mv-settings-card">
      <ExportPanel />
      <UnattributedNotice />
      <DeleteAccountPanel />
    </Card>
  );
}
