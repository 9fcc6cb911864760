#pragma once
// A stream of tagged JSON messages towards the front end, in order: what a streaming command
// hands its domain (chat tokens, transcription, speech output), so that the domain can stream
// the same way to whoever else runs it.

#include "base/json_fwd.hpp"

namespace mirevast::runtime {

class Channel {
 public:
  virtual ~Channel() = default;
  virtual void send(const Json& message) = 0;
};

}  // namespace mirevast::runtime
