#include "domains/admin/admin_parameters.hpp"

#include "base/try.hpp"
#include "domains/admin/sorted_members.hpp"

namespace mirevast::admin {

namespace {

commands::Arg<Json> read_member(const commands::Arguments& arguments,
                                const ParameterMember& member) {
  switch (member.kind) {
    case MemberKind::required_text: {
      MIREVAST_TRY(auto text, commands::required_text(arguments, member.key));
      return Json(std::move(text));
    }
    case MemberKind::optional_text: {
      MIREVAST_TRY(auto text, commands::optional_text(arguments, member.key));
      return or_null(text);
    }
    case MemberKind::flag: {
      MIREVAST_TRY(auto flag, commands::optional_bool(arguments, member.key));
      return Json(flag.value_or(false));
    }
    case MemberKind::optional_int: {
      MIREVAST_TRY(auto number, commands::optional_int(arguments, member.key));
      return or_null(number);
    }
  }
  return Json(nullptr);
}

}  // namespace

commands::Arg<Json> read_parameter_object(const commands::Arguments& arguments,
                                          std::span<const ParameterMember> members) {
  Json object = Json::object();
  for (const ParameterMember& member : members) {
    MIREVAST_TRY(object[std::string(member.key)], read_member(arguments, member));
  }
  return with_sorted_members(object);
}

}  // namespace mirevast::admin
