#pragma once
// The model-provider clients write through the program's own logger and redaction.

#include "ai_diru/log_sink.hpp"

namespace mirevast::runtime {

ai::LogSink provider_log_sink();

}  // namespace mirevast::runtime
