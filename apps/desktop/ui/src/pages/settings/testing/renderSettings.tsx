import { render } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import type { InvokeName } from "../../../client/transport";
import { installFakeTransport } from "../../../testing/fakeTransport";
import type { CategoryId } from "../categories";
import { SettingsPage } from "../SettingsPage";

type Answers = Partial<Record<InvokeName, (args: Record<string, unknown>) => unknown>>;

// The answers every category needs; a test puts its own beside them.
const baseAnswers: Answers = {
  is_mirevast_admin: () => false,
  get_general_settings: () => ({ startWithWindows: false, minimizeToTray: true, language: "de" }),
  get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: false, email: null }),
  list_business_goals: () => [],
  automation_list: () => [],
  automation_notices: () => [],
  mentor_advice: () => [],
  mentor_focus: () => ({ items: [], tasks: [], openWithoutDueDate: 0, declinedHidden: 0 }),
};

// The settings page on one category, over a fake bridge with these answers.
export function renderSettings(
  answers: Answers = {},
  { category, windowShell = false }: { category?: CategoryId; windowShell?: boolean } = {},
) {
  const bridge = installFakeTransport({ ...baseAnswers, ...answers }, { windowShell });
  const view = render(
    <MemoryRouter>
      <SettingsPage initialCategory={category} />
    </MemoryRouter>,
  );
  return { bridge, view, calls: (name: string) => bridge.invoke.mock.calls.filter(([called]) => called === name) };
}
