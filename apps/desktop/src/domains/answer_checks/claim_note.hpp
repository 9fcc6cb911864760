#pragma once
// The note that tells the model, before it answers, how to treat what the user attributes to
// it: stand by it, reject it calmly, or ask back.

#include <string>

#include "domains/answer_checks/claim_grounding.hpp"

namespace mirevast::answer_checks {

std::string annotate_attributed_claim(const ClaimGrounding& grounding);

}  // namespace mirevast::answer_checks
