// Fuzzed header values through the bridge's guard. The input is one header a line: its first
// character names it (H Host, O Origin, A Authorization), the rest is the value; "@HOST@",
// "@ORIGIN@" and "@TOKEN@" stand for the right values, so that near misses are tried too. The
// first byte says whether the request needs the token.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "shell/bridge_guard.hpp"

namespace mirevast::fuzz {

namespace {

constexpr std::uint16_t kPort = 43117;
const std::string kToken(64, 'a');
const std::string kHost = "127.0.0.1:43117";
const std::string kOrigin = "http://127.0.0.1:43117";

std::vector<std::string> header_lines(std::string_view input) {
  std::vector<std::string> lines;
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    std::string line(input.substr(0, end));
    replace_all(line, "@HOST@", kHost);
    replace_all(line, "@ORIGIN@", kOrigin);
    replace_all(line, "@TOKEN@", kToken);
    lines.push_back(std::move(line));
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  return lines;
}

}  // namespace

void check_caller_headers(std::string_view input) {
  if (input.empty()) {
    return;
  }
  static const shell::BridgeGuard guard(kToken, kPort);
  const bool needs_token = (input.front() & 1) != 0;
  const std::vector<std::string> lines = header_lines(input.substr(1));
  shell::CallerHeaders caller;
  for (const std::string& line : lines) {
    std::string_view value = std::string_view(line).substr(std::min<std::size_t>(1, line.size()));
    switch (line.empty() ? '\0' : line.front()) {
      case 'H':
        caller.host.push_back(value);
        break;
      case 'O':
        caller.origin.push_back(value);
        break;
      case 'A':
        caller.authorization.push_back(value);
        break;
      default:
        break;
    }
  }
  const shell::Verdict verdict = guard.check(caller, needs_token);
  const bool repeated =
      caller.host.size() > 1 || caller.origin.size() > 1 || caller.authorization.size() > 1;
  expect(!repeated || verdict == shell::Verdict::malformed, "a repeated header is malformed");
  if (verdict != shell::Verdict::allowed) {
    return;
  }
  expect(caller.host.size() == 1 && caller.host.front() == kHost, "only our Host passes");
  expect(caller.origin.empty() || caller.origin.front() == kOrigin, "only our Origin passes");
  expect(!needs_token || (caller.authorization.size() == 1 &&
                          caller.authorization.front() == "Bearer " + kToken),
         "only our token passes");
}

}  // namespace mirevast::fuzz
