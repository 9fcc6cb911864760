// Allowed: an argument reader named in the README includes an argument helper.
#include "commands/args.hpp"
// Wrong: it includes no other command header.
#include "commands/registry.hpp"
