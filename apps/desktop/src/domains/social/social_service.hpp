#pragma once
// The social accounts' own state for the whole run: the browser sign-ins under way. Made once
// by the composition root; reached as state.service<social::SocialService>().

#include "domains/social/pending_sign_ins.hpp"

namespace mirevast::social {

struct SocialService {
  PendingSignIns sign_ins;
};

}  // namespace mirevast::social
