import { addTexts } from "../../../texts/addTexts";
import deAppAccess from "./de/appAccess.json";
import deAutomation from "./de/automation.json";
import deBackup from "./de/backup.json";
import deGoals from "./de/goals.json";
import deMemory from "./de/memory.json";
import deMentor from "./de/mentor.json";
import dePrivacy from "./de/privacy.json";
import deSettings from "./de/settings.json";
import deSettingsAi from "./de/settingsAi.json";
import deSettingsCalendar from "./de/settingsCalendar.json";
import deSettingsCloud from "./de/settingsCloud.json";
import deSettingsIntegrations from "./de/settingsIntegrations.json";
import deSettingsPage from "./de/settingsPage.json";
import deSettingsSecurity from "./de/settingsSecurity.json";
import deSettingsVoice from "./de/settingsVoice.json";
import deUpdater from "./de/updater.json";
import enAppAccess from "./en/appAccess.json";
import enAutomation from "./en/automation.json";
import enBackup from "./en/backup.json";
import enGoals from "./en/goals.json";
import enMemory from "./en/memory.json";
import enMentor from "./en/mentor.json";
import enPrivacy from "./en/privacy.json";
import enSettings from "./en/settings.json";
import enSettingsAi from "./en/settingsAi.json";
import enSettingsCalendar from "./en/settingsCalendar.json";
import enSettingsCloud from "./en/settingsCloud.json";
import enSettingsIntegrations from "./en/settingsIntegrations.json";
import enSettingsPage from "./en/settingsPage.json";
import enSettingsSecurity from "./en/settingsSecurity.json";
import enSettingsVoice from "./en/settingsVoice.json";
import enUpdater from "./en/updater.json";

// The settings page's namespaces; the admin console's texts are in "settingsSecurity".
export function registerSettingsTexts(): void {
  addTexts({
    de: {
      settings: deSettings,
      settingsPage: deSettingsPage,
      updater: deUpdater,
      settingsAi: deSettingsAi,
      settingsVoice: deSettingsVoice,
      memory: deMemory,
      privacy: dePrivacy,
      appAccess: deAppAccess,
      backup: deBackup,
      goals: deGoals,
      mentor: deMentor,
      settingsSecurity: deSettingsSecurity,
      settingsCloud: deSettingsCloud,
      settingsIntegrations: deSettingsIntegrations,
      settingsCalendar: deSettingsCalendar,
      automation: deAutomation,
    },
    en: {
      settings: enSettings,
      settingsPage: enSettingsPage,
      updater: enUpdater,
      settingsAi: enSettingsAi,
      settingsVoice: enSettingsVoice,
      memory: enMemory,
      privacy: enPrivacy,
      appAccess: enAppAccess,
      backup: enBackup,
      goals: enGoals,
      mentor: enMentor,
      settingsSecurity: enSettingsSecurity,
      settingsCloud: enSettingsCloud,
      settingsIntegrations: enSettingsIntegrations,
      settingsCalendar: enSettingsCalendar,
      automation: enAutomation,
    },
  });
}
