#pragma once
// Why a tool's body, or what the frame obtained for it, failed: the German text the model
// reads (a command that reports the same failure shows it with its code), and what the log
// reads. Each domain words its own errors for it in its tool edge.

#include <optional>
#include <string>

#include "db/db_error.hpp"

namespace mirevast::tools {

struct ToolError {
  // From the German text alone, so that a body can end with the text its domain chose.
  ToolError(std::string text, std::optional<std::string> error_code = std::nullopt,
            std::string log_detail = {})
      : message(std::move(text)), code(std::move(error_code)), detail(std::move(log_detail)) {}

  std::string message;
  std::optional<std::string> code;
  std::string detail;  // English

  bool operator==(const ToolError&) const = default;
};

// The database's failure as every command shows it.
ToolError tool_error(const db::DbError& error);

}  // namespace mirevast::tools
