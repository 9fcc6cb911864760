#pragma once
// The model-provider clients write through the program's own logger and redaction.

#include "ai_diru/log_sink.hpp"

namespace mirevast::app {

ai::LogSink provider_log_sink();

}  // namespace mirevast::app
