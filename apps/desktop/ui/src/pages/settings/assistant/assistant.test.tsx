import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useChatStore } from "../../../client/chat/chatStore";
import { useIdentityStore } from "../../../client/identityStore";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";

afterEach(resetStores);

const identity = {
  preferredAddress: "",
  assistantName: "Mira",
  userGender: "female",
  voiceId: "",
  setupCompleted: false,
  voiceSetupRequired: true,
};
const voices = ["female_1", "female_2"].map((id) => ({
  id,
  gender: "female",
  local: false,
  available: id === "female_2",
  auditionable: id === "female_2",
  verified: id === "female_2",
  state: id === "female_2" ? "verified" : "refused",
  detail: id === "female_2" ? "" : "Der Stimmanbieter hat diese Stimme abgelehnt.",
}));
const providerSettings = { activeProvider: "anthropic", ollamaModel: "llama3.1", ollamaUrl: "kept" };

function renderAssistant(answers: Parameters<typeof renderSettings>[0] = {}) {
  return renderSettings(
    {
      get_provider_settings: () => providerSettings,
      get_ai_identity: () => identity,
      list_customer_voices: () => voices,
      get_provider_status: ({ provider }) => ({ provider, configured: false, last4: null }),
      list_ollama_models: () => Promise.reject({ message: "nicht erreichbar" }),
      ...answers,
    },
    { category: "assistant" },
  );
}

const persona = async () => within((await screen.findByText("KI & Stimme")).closest(".mv-card") as HTMLElement);

describe("the persona card", () => {
  it.each([["L"], ["\u200bL\u200b\u2060"]])("refuses the name %j", async (name) => {
    renderAssistant();
    const field = await screen.findByRole("textbox", { name: "Wie soll deine KI heißen?" });
    fireEvent.change(field, { target: { value: name } });
    expect(screen.getByText("Mindestens 2 Zeichen.")).toBeTruthy();
    expect((await persona()).getByRole("button", { name: "Speichern" })).toHaveProperty("disabled", true);
  });

  it("sends the fields as typed and then shows what the back end kept", async () => {
    const { calls } = renderAssistant({
      save_ai_identity: ({ identity: sent }) => ({ ...(sent as object), assistantName: "Lina", setupCompleted: true }),
    });
    fireEvent.change(await screen.findByRole("textbox", { name: "Wie soll deine KI heißen?" }), {
      target: { value: "  Lina " },
    });
    const card = await persona();
    expect(card.getByText("Deine bisherige Stimme gibt es nicht mehr. Bitte wähle eine der vier neuen Stimmen.")).toBeTruthy();
    // Without a voice there is nothing to save; a refused voice cannot be chosen.
    expect(card.getByRole("button", { name: "Speichern" })).toHaveProperty("disabled", true);
    expect(card.getByText("Der Stimmanbieter hat diese Stimme abgelehnt.")).toBeTruthy();
    expect(card.getByRole("button", { name: /Weiblich 1/ })).toHaveProperty("disabled", true);
    fireEvent.click(card.getByRole("button", { name: /Weiblich 2/ }));
    fireEvent.click(card.getByRole("button", { name: "Speichern" }));
    await screen.findByText("Gespeichert");
    expect(calls("save_ai_identity")[0][1]).toEqual({
      identity: { ...identity, assistantName: "  Lina ", voiceId: "female_2", setupCompleted: true, voiceSetupRequired: false },
    });
    expect(screen.getByRole("textbox", { name: "Wie soll deine KI heißen?" })).toHaveProperty("value", "Lina");
    expect(useIdentityStore.getState().identity?.assistantName).toBe("Lina");
  });
});

describe("the provider cards", () => {
  it("stores a key trimmed, refuses a key of blanks, and shows the answered status", async () => {
    const { calls } = renderAssistant({
      save_provider_api_key: ({ provider, apiKey }) => ({ provider, configured: true, last4: String(apiKey).slice(-4) }),
    });
    const field = await screen.findByLabelText("API-Schlüssel für OpenAI");
    const save = field.closest(".mv-settings-inline")!.querySelector("button")!;
    fireEvent.change(field, { target: { value: "   " } });
    expect(save.disabled).toBe(true);
    fireEvent.change(field, { target: { value: "  sk-test-1234abcd  " } });
    fireEvent.click(save);
    await screen.findByText("Konfiguriert (••••abcd)");
    expect(calls("save_provider_api_key")[0][1]).toEqual({ provider: "openai", apiKey: "sk-test-1234abcd" });
    expect(field).toHaveProperty("value", "");
  });

  it("says that a keyring which cannot be read leaves the key unknown, not absent", async () => {
    const unreachable = "Der Schlüsselbund (Secret Service) ist nicht erreichbar. Prüfe, ob er in deiner Sitzung läuft.";
    renderAssistant({
      get_provider_status: ({ provider }) => ({ provider, configured: false, last4: null, keyringError: unreachable }),
    });
    const card = (await screen.findByLabelText("API-Schlüssel für OpenAI")).closest(".mv-card") as HTMLElement;
    expect(within(card).getByText("Unbekannt: Schlüsselbund nicht lesbar")).toBeTruthy();
    expect(within(card).getByRole("alert").textContent).toBe(unreachable);
    expect(within(card).queryByText("Nicht konfiguriert")).toBeNull();
  });

  it("saves the primary provider with the other fields unchanged", async () => {
    let stored = providerSettings;
    const { calls } = renderAssistant({
      get_provider_settings: () => stored,
      save_provider_settings: ({ settings }) => {
        stored = settings as typeof providerSettings;
        return null;
      },
    });
    fireEvent.change(await screen.findByRole("combobox", { name: "Primäre KI" }), { target: { value: "ollama" } });
    await waitFor(() => expect(calls("save_provider_settings")).toHaveLength(1));
    expect(calls("save_provider_settings")[0][1]).toEqual({ settings: { ...providerSettings, activeProvider: "ollama" } });
    expect(screen.getByText("Aktiver Anbieter — umschalten unter „Primäre KI\" oben")).toBeTruthy();
  });

  it("shows the install advice when Ollama does not answer", async () => {
    renderAssistant({ test_provider_connection: () => ({ status: "local_unavailable", message: "x" }) });
    await screen.findByText("Nicht eingerichtet");
    expect(screen.getByText("ollama pull llama3.1")).toBeTruthy();
    fireEvent.click(screen.getAllByRole("button", { name: "Verbindung testen" }).at(-1)!);
    await screen.findByText("Das lokale KI-Modell ist momentan nicht verfügbar.");
  });

  it("makes the assistant ready again when the chat's own provider answers its test, not another", async () => {
    const { calls } = renderAssistant({
      get_provider_status: ({ provider }) => ({ provider, configured: true, last4: "abcd" }),
      test_provider_connection: () => ({ status: "ok" }),
    });
    useChatStore.getState().setError("Verbindung fehlgeschlagen.", "network");
    const [anthropic, openai] = await screen.findAllByRole("button", { name: "Verbindung testen" });
    await waitFor(() => expect(openai).toHaveProperty("disabled", false));
    fireEvent.click(openai);
    await waitFor(() => expect(calls("test_provider_connection")).toHaveLength(1));
    await waitFor(() => expect(openai).toHaveProperty("disabled", false));
    expect(useChatStore.getState().modelUnreachableKind).toBe("network");
    fireEvent.click(anthropic);
    await waitFor(() => expect(useChatStore.getState().modelUnreachableKind).toBeNull());
  });
});
