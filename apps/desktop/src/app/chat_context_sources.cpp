#include "app/chat_context_sources.hpp"

#include "domains/answer_checks/question_notes.hpp"
#include "domains/app_control/programs/released_programs.hpp"
#include "domains/brain/facts_share.hpp"
#include "domains/brain/graph_share.hpp"
#include "domains/documents/document_share.hpp"
#include "domains/learning/learned_context.hpp"
#include "domains/memory/answer_style_share.hpp"
#include "domains/memory/memory_share.hpp"
#include "domains/routing/date_note.hpp"
#include "domains/settings/persona.hpp"

namespace mirevast::app {

std::vector<turn::ContextSource> chat_context_sources() {
  return {
      memory::memory_source(learning::learned_share),
      documents::documents_source(),
      brain::graph_source(),
      brain::domain_facts_source(),
      settings::persona_source(app_control::stored_released_programs),
      routing::date_note_source(),
      answer_checks::arithmetic_note_source(),
      memory::answer_style_source(),
      answer_checks::claim_note_source(),
      answer_checks::ambiguity_note_source(),
  };
}

}  // namespace mirevast::app
