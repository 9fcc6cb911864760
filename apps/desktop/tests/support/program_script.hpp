#pragma once
// Calls of the built program from a script (`mirevast call --script`), and the lines that point
// a profile at the loopback hosted backend and sign a user in there.

#include <fstream>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {

inline std::vector<std::string> sign_in_lines(const HostedBackend& backend,
                                              const std::string& email,
                                              const std::string& password) {
  const Json cloud{{"cloudSettings",
                    {{"enabled", true},
                     {"supabaseUrl", backend.url()},
                     {"supabaseAnonKey", backend.publishable_key()},
                     {"functionsBaseUrl", backend.functions_url()}}}};
  return {"save_cloud_settings " + cloud.dump(),
          "mirevast_login " + Json{{"email", email}, {"password", password}}.dump()};
}

// The lines as one script in the profile's folder, run and waited for.
inline ProgramResult run_script(const TempProfile& profile, const std::vector<std::string>& lines) {
  const auto script = profile.root() / "calls.txt";
  std::ofstream out(script);
  for (const std::string& line : lines) {
    out << line << "\n";
  }
  out.close();
  return run_program(profile, {"call", "--script", script.string()});
}

}  // namespace mirevast::testing
