// The wizard's steps by their number; the programs step (3) comes with program access. The
// orb's intensity follows the step.
export const wizardSteps = [0, 1, 2, 4] as const;
export type WizardStep = (typeof wizardSteps)[number];

export const orbIntensity: Record<WizardStep, number> = { 0: 0.34, 1: 0.56, 2: 0.78, 4: 1 };
