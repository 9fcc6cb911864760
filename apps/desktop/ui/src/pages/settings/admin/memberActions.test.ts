import { describe, expect, it } from "vitest";
import { actionArguments, mayConfirm, type ActionForm } from "./memberActions";

const form = (change: Partial<ActionForm> = {}): ActionForm => ({
  reasonCode: "security_incident",
  note: "",
  typedEmail: "",
  acknowledged: false,
  ...change,
});
const member = { memberEmail: "kim@example.test", ownAccount: false, running: false };

describe("an admin action's confirmation", () => {
  it.each([
    ["suspend", form(), member, true],
    ["suspend", form({ reasonCode: "other", note: "   " }), member, false],
    ["suspend", form({ reasonCode: "other", note: "Betrug" }), member, true],
    ["emergency", form({ typedEmail: "  KIM@example.TEST " }), member, true],
    ["emergency", form({ typedEmail: "kim@example.tes" }), member, false],
    ["suspend", form(), { ...member, ownAccount: true }, false],
    ["suspend", form({ acknowledged: true }), { ...member, ownAccount: true }, true],
    ["revoke", form(), { ...member, ownAccount: true }, true],
    ["reactivate", form({ reasonCode: "other" }), member, true],
    ["suspend", form(), { ...member, running: true }, false],
  ] as const)("%s with %o and %o may run: %s", (action, filled, context, allowed) => {
    expect(mayConfirm(action, filled, context)).toBe(allowed);
  });

  it("sends the note trimmed or none, and the typed e-mail trimmed", () => {
    expect(
      actionArguments("emergency", form({ note: "  ", typedEmail: " kim@example.test " }), {
        userId: "u1",
        ownAccount: false,
      }),
    ).toEqual({
      userId: "u1",
      reasonCode: "security_incident",
      reasonNote: null,
      acknowledgeSelf: false,
      confirmation: "kim@example.test",
    });
    expect(actionArguments("reactivate", form({ note: " zurück " }), { userId: "u1", ownAccount: false })).toEqual({
      userId: "u1",
      reasonNote: "zurück",
    });
  });
});
