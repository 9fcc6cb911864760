import { render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useChatStore } from "../../client/chat/chatStore";
import { installFakeTransport } from "../../testing/fakeTransport";
import { resetStores } from "../../testing/resetStores";
import { activePathModules } from "./activePath";
import { BrainHead } from "./BrainHead";
import { registerBrainTexts } from "./texts/registerBrainTexts";

registerBrainTexts();
afterEach(() => {
  resetStores();
  useChatStore.setState({ contextByMessageId: {} });
});

describe("the brain page's head", () => {
  it("takes the active path from the newest answer that names modules", () => {
    expect(activePathModules({})).toEqual([]);
    const chips = (...modules: string[]) => modules.map((module) => ({ module, dataSources: [] }));
    expect(activePathModules({ 3: chips("banking", "invoices"), 12: chips("payouts"), 40: [] })).toEqual(["payouts"]);
    expect(activePathModules({ 9: chips("banking"), 10: chips("trading", "goals") })).toEqual(["trading", "goals"]);
  });

  it("shows the title, the cloud badge in cloud mode and the active path with a thinking orb", async () => {
    installFakeTransport({ get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "a@b.test" }) });
    useChatStore.getState().recordContext(7, [
      { module: "banking", dataSources: [] },
      { module: "invoices", dataSources: [] },
    ]);
    const { container } = render(<BrainHead />);
    expect(screen.getByRole("heading", { name: "Multi-Brain" })).toBeTruthy();
    expect(screen.getByText("Eine Intelligenz, fünf Fachbereiche — jeder Knoten entspricht echten Datensätzen.")).toBeTruthy();
    expect(await screen.findByText("Cloud-Modus aktiv")).toBeTruthy();
    expect(screen.getByText("Aktiver Pfad: Banking → Rechnungen")).toBeTruthy();
    expect(container.querySelector(".mv-orb")?.getAttribute("data-state")).toBe("thinking");
  });

  it("shows no badge without a cloud session", async () => {
    const bridge = installFakeTransport({ get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: false, email: null }) });
    render(<BrainHead />);
    await vi.waitFor(() => expect(bridge.invoke).toHaveBeenCalled());
    expect(screen.queryByText("Cloud-Modus aktiv")).toBeNull();
    expect(screen.queryByText(/Aktiver Pfad/)).toBeNull();
  });
});
