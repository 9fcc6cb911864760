import { act, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { growthProgress } from "../growthLevels";
import { CrystalHero } from "./CrystalHero";

const support = vi.hoisted(() => ({ available: true, software: true }));
vi.mock("./webgl", async (original) => ({ ...(await original<typeof import("./webgl")>()), webglSupport: () => support }));
vi.mock("./CrystalScene", () => ({ default: () => <canvas data-testid="scene" /> }));

const newProfile = growthProgress(0);
const scene = () => screen.findByTestId("scene");
const still = () => document.querySelector("img.mv-crystal-hero__still");

describe("CrystalHero in a software rasterizer", () => {
  it("shows the new profile's still picture, and no scene, through input, a voice turn and a pulse", async () => {
    support.software = true;
    render(<CrystalHero progress={newProfile} showLabel={false} busy pulse={0.5} />);
    expect(still()).not.toBeNull();
    act(() => {
      window.dispatchEvent(new Event("pointermove"));
      window.dispatchEvent(new Event("keydown"));
    });
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(screen.queryByTestId("scene")).toBeNull();
    expect(still()).not.toBeNull();
  });

  it.each([
    { why: "a level without a picture", software: true, progress: growthProgress(50_000_000) },
    { why: "a hardware rasterizer", software: false, progress: newProfile },
  ])("draws the scene at once for $why", async ({ software, progress }) => {
    support.software = software;
    render(<CrystalHero progress={progress} showLabel={false} />);
    expect(await scene()).toBeTruthy();
    expect(still()).toBeNull();
  });
});
