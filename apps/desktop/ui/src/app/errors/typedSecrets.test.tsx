import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Input } from "../../components/Input";
import { installFakeTransport } from "../../testing/fakeTransport";
import { ErrorBoundary } from "./ErrorBoundary";
import { reportClientError } from "./reportClientError";
import { followTypedSecrets } from "./typedSecrets";

// A page whose action fails with an error that carries what was typed, after the field was
// emptied, as a save that clears its field does.
function Form({ carry }: { carry: (typed: string) => string }) {
  const [password, setPassword] = useState("");
  const [failed, setFailed] = useState<string | null>(null);
  if (failed !== null) throw new Error(carry(failed));
  return (
    <>
      <label>
        Passwort
        <Input type="password" value={password} onChange={(event) => setPassword(event.target.value)} />
      </label>
      <button
        onClick={() => {
          setPassword("");
          setFailed(password);
        }}
      >
        Speichern
      </button>
    </>
  );
}

let stop: () => void;
beforeEach(() => {
  stop = followTypedSecrets();
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => stop());

describe("client error reports", () => {
  const cases = [
    { name: "as typed", typed: "Sommer-Regen-42", carry: (typed: string) => `Anmeldung mit ${typed} fehlgeschlagen` },
    { name: "inside JSON", typed: 'Zitat"mit\\Strich', carry: (typed: string) => `Antwort ${JSON.stringify({ passphrase: typed })}` },
    { name: "inside an address", typed: "a b&c=d/ü-Wort", carry: (typed: string) => `GET /login?pw=${encodeURIComponent(typed)} failed` },
  ];
  for (const c of cases) {
    it(`leave out what was typed into a password field, ${c.name}`, async () => {
      const { invoke } = installFakeTransport({ record_client_error: () => null });
      const user = userEvent.setup();
      render(
        <ErrorBoundary label="Einstellungen" onError={reportClientError}>
          <Form carry={c.carry} />
        </ErrorBoundary>,
      );
      await user.type(screen.getByLabelText("Passwort"), c.typed);
      await user.click(screen.getByRole("button", { name: "Speichern" }));
      await vi.waitFor(() => expect(invoke).toHaveBeenCalledWith("record_client_error", expect.anything()));
      const sent = JSON.stringify(invoke.mock.calls.find(([name]) => name === "record_client_error")?.[1]);
      expect(sent).toContain("[redacted:password]");
      for (const form of [c.typed, JSON.stringify(c.typed).slice(1, -1), encodeURIComponent(c.typed)]) {
        expect(sent).not.toContain(form);
      }
    });
  }

  it("leave out a value the field held before another one replaced it", async () => {
    const { invoke } = installFakeTransport({ record_client_error: () => null });
    const user = userEvent.setup();
    let first = "";
    render(
      <ErrorBoundary onError={reportClientError}>
        <Form carry={(typed) => `erst ${first}, dann ${typed}`} />
      </ErrorBoundary>,
    );
    const field = screen.getByLabelText("Passwort");
    await user.type(field, "Erstes-Geheimnis");
    first = "Erstes-Geheimnis";
    await user.tripleClick(field);
    await user.paste("Zweites-Geheimnis");
    await user.click(screen.getByRole("button", { name: "Speichern" }));
    await vi.waitFor(() => expect(invoke).toHaveBeenCalled());
    const { message, stack } = invoke.mock.calls[0][1] as { message: string; stack: string };
    expect(message).toBe("Error: erst [redacted:password], dann [redacted:password]");
    expect(stack).not.toContain("Geheimnis");
  });
});
