// An output device whose name says it is a capture channel: speech sent there is not heard.
const captureWords = /(?<![\p{L}\p{N}])(microphone|mikrofon|mic|input|eingang|aufnahme|capture)(?![\p{L}\p{N}])/iu;

export function isMicrophoneChannel(deviceName: string | null): boolean {
  return deviceName !== null && captureWords.test(deviceName);
}
