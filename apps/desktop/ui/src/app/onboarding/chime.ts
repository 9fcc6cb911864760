// Two sine tones, C5 and G5, the second 0.11 s after the first. Without audio nothing plays.
export function playChime(): void {
  try {
    const audio = new AudioContext();
    const tone = (frequency: number, delay: number) => {
      const start = audio.currentTime + delay;
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = "sine";
      oscillator.frequency.value = frequency;
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(0.09, start + 0.02);
      gain.gain.exponentialRampToValueAtTime(0.0001, start + 0.55);
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(start + 0.6);
    };
    tone(523.25, 0);
    tone(783.99, 0.11);
    setTimeout(() => void audio.close().catch(() => {}), 1200);
  } catch {
    // No audio: the splash stays silent.
  }
}
