#pragma once
// The Landlock rules that hold a confined run to its FileReach. Every file right is handled, so
// that what no rule grants is neither read, listed, run nor written. A rule grants rights on one
// file or on everything beneath a folder, and rights only add up: so a place kept from a folder
// the run may otherwise use is carved out by granting each of the folder's other entries on its
// own, folder by folder down the way to that place. A folder on such a way gets only what
// everything beneath it shares: one that holds a place the run cannot read cannot even be listed
// (no right holds for a folder alone), so that no name inside such a place can be listed either;
// one that holds a read-only place is read, but nothing can be made, removed or renamed in it, so
// that a kept place that does not exist yet cannot be made. Every place is taken at its real path
// and at the path as written, and links are never granted (their targets are granted where they
// lie), so that no link leads around a rule. Landlock 1 holds reading, listing, running, writing
// and making; 2 adds moving between folders, 3 cutting a file's length; device ioctls (5) and the
// network (4) are not file places and stay as the other filters leave them.

#include <cstdint>

#include "platform/desktop_control.hpp"

namespace mirevast::platform {

// The file rights a ruleset of this Landlock version handles: all it knows but device ioctls.
std::uint64_t handled_file_access(int abi);

// Adds the rules to the ruleset, in the parent, before any fork. An entry that cannot be opened
// gets no right: the rules fail closed.
void add_file_reach_rules(int ruleset, const FileReach& reach, int abi);

}  // namespace mirevast::platform
