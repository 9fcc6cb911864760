#pragma once
// Hands work to the GTK main loop from any thread. Everything posted runs in the order posted,
// so a command's channel messages always reach the page before its answer.

#include <functional>

namespace mirevast::shell {

void post_to_main(std::function<void()> work);

}  // namespace mirevast::shell
