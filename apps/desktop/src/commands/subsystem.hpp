#pragma once
// The subsystems that own commands. The number of each is the one the command table was first
// written with; names follow the domain folders where a domain has one.

#include <cstdint>

namespace mirevast::commands {

enum class Subsystem : std::uint8_t {
  core = 1,  // start-up, state, dispatch, diagnostics
  window = 2,
  database = 3,
  settings = 4,
  cloud = 5,
  account = 6,
  ai_providers = 7,
  routing = 8,
  chat = 9,
  agent = 10,
  agent_executor = 11,
  write_intents = 12,
  memory = 13,
  memory_mirror = 14,
  brain = 15,
  cloud_brain = 16,
  voice = 17,
  documents = 18,
  app_control = 19,
  invoicing = 20,
  invoice_commands = 21,
  payouts = 22,
  banking = 23,
  goals = 24,
  mentor = 25,
  networking_data = 26,
  networking = 27,
  commerce = 28,
  shopify = 29,
  social = 30,
  tradingview = 31,
  trading = 32,
  calendar = 33,
  automation = 34,
  research = 35,
};

}  // namespace mirevast::commands
