/*
 * Copies a message's args.bytes out of the JavaScript object into C++ memory. A message without a
 * typed array there gives nullopt and keeps its properties; a typed array gives a state, and its
 * property is then overwritten with 0, even when the array was refused.
 */
#include "shell/desktop/bridge_bytes.hpp"

namespace mirevast::shell {

namespace {

// Each JSCValue got from a property is a reference of its own.
struct ValueRef {
  JSCValue* value;
  explicit ValueRef(JSCValue* v) : value(v) {}
  ~ValueRef() {
    if (value != nullptr) {
      g_object_unref(value);
    }
  }
  ValueRef(const ValueRef&) = delete;
  ValueRef& operator=(const ValueRef&) = delete;
};

commands::ByteArgument copied(JSCValue* array, std::size_t max_size) {
  using State = commands::ByteArgument::State;
  const JSCTypedArrayType type = jsc_value_typed_array_get_type(array);
  if (type != JSC_TYPED_ARRAY_UINT8 && type != JSC_TYPED_ARRAY_UINT8_CLAMPED) {
    return {State::not_bytes, {}};
  }
  gsize length = 0;
  const auto* data = static_cast<const char*>(jsc_value_typed_array_get_data(array, &length));
  // Checked before the copy, so an oversized array costs none. For the two accepted types the
  // element count is also the byte count.
  if (length > max_size) {
    return {State::too_large, {}};
  }
  // A std::string must not be built from a null pointer, so null data gives an empty string.
  return {State::read, std::string(data == nullptr ? "" : data, data == nullptr ? 0 : length)};
}

}  // namespace

std::optional<commands::ByteArgument> take_message_bytes(JSCValue* message, std::size_t max_size) {
  if (!jsc_value_is_object(message)) {
    return std::nullopt;
  }
  const ValueRef args(jsc_value_object_get_property(message, "args"));
  if (args.value == nullptr || !jsc_value_is_object(args.value)) {
    return std::nullopt;
  }
  const ValueRef bytes(jsc_value_object_get_property(args.value, "bytes"));
  if (bytes.value == nullptr || !jsc_value_is_typed_array(bytes.value)) {
    return std::nullopt;
  }
  commands::ByteArgument taken = copied(bytes.value, max_size);
  const ValueRef zero(jsc_value_new_number(jsc_value_get_context(message), 0));
  // The bytes are already copied, so replacing the property cannot affect them.
  jsc_value_object_set_property(args.value, "bytes", zero.value);
  return taken;
}

}  // namespace mirevast::shell
