/*
 * Writes a whisper.cpp model from front to back: magic number, sizes, mel filters, vocabulary,
 * then the tensors. The format has no index, so the order and width of each value are what a
 * reader goes by. ModelWriter holds the output stream and one random generator, from which all the
 * weights are drawn in turn.
 */
#include "support/small_whisper_model.hpp"

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace mirevast::testing {

namespace {

// Must divide evenly by kHeads, since the heads share the state: 16 / 2 gives 8 values each.
constexpr std::int32_t kState = 16;
constexpr std::int32_t kHeads = 2;
constexpr std::int32_t kAudioContext = 1500;  // 30 s of mel frames, halved by the encoder
constexpr std::int32_t kTextContext = 448;
constexpr std::int32_t kVocabulary = 51865;  // the multilingual one: it knows "de"
constexpr std::int32_t kTextTokens = 50257;  // the rest are the library's special tokens
constexpr std::int32_t kMels = 80;
constexpr std::int32_t kFftBins = 201;
constexpr std::uint32_t kMagic = 0x67676d6c;  // "ggml"

class ModelWriter {
 public:
  explicit ModelWriter(const std::filesystem::path& file) : out_(file, std::ios::binary) {}

  // Writes the value's bytes in the machine's own order. The argument's type sets the width, so a
  // std::size_t passed by mistake would take 8 bytes and shift all that follows.
  template <typename T>
  void put(T value) {
    out_.write(reinterpret_cast<const char*>(&value), sizeof value);
  }

  void put_text(const std::string& text) {
    put(static_cast<std::uint32_t>(text.size()));
    out_ << text;
  }

  // A tensor of 32-bit floats, its dimensions innermost first, as the library orders them.
  void tensor(const std::string& name, std::initializer_list<std::int32_t> shape) {
    // The lengths come before the dimensions, and the name follows them without a terminator. For
    // {3, 80, 16} the count below becomes 3840, so 15360 bytes of weights follow the name.
    put(static_cast<std::int32_t>(shape.size()));
    put(static_cast<std::int32_t>(name.size()));
    put(std::int32_t{0});  // float32
    std::size_t count = 1;
    for (const std::int32_t each : shape) {
      put(each);
      count *= static_cast<std::size_t>(each);
    }
    out_ << name;
    std::normal_distribution<float> weight(0.0F, 0.5F);
    std::vector<float> values(count);
    for (float& value : values) {
      value = weight(random_);
    }
    out_.write(reinterpret_cast<const char*>(values.data()),
               static_cast<std::streamsize>(values.size() * sizeof(float)));
  }

  // The attention and feed-forward tensors of one block.
  void block(const std::string& prefix, const std::string& attention) {
    for (const char* norm : {"mlp_ln.weight", "mlp_ln.bias"}) {
      tensor(prefix + norm, {kState});
    }
    // Innermost first means input width, then output width: 16 values widen to 64 here, and mlp.2
    // brings them back to 16.
    tensor(prefix + "mlp.0.weight", {kState, 4 * kState});
    tensor(prefix + "mlp.0.bias", {4 * kState});
    tensor(prefix + "mlp.2.weight", {4 * kState, kState});
    tensor(prefix + "mlp.2.bias", {kState});
    attention_tensors(prefix, "attn");
    // The encoder's block passes an empty name and has self-attention only; the decoder's adds a
    // second set for attending to the audio.
    if (!attention.empty()) {
      attention_tensors(prefix, attention);
    }
  }

 private:
  void attention_tensors(const std::string& prefix, const std::string& kind) {
    tensor(prefix + kind + "_ln.weight", {kState});
    tensor(prefix + kind + "_ln.bias", {kState});
    for (const char* part : {".query", ".key", ".value", ".out"}) {
      tensor(prefix + kind + part + ".weight", {kState, kState});
      // Whisper's key projection has no bias, so writing one would give the library a tensor it
      // does not know.
      if (std::string(part) != ".key") {
        tensor(prefix + kind + part + ".bias", {kState});
      }
    }
  }

  std::ofstream out_;
  // The fixed seed repeats the same weights on each run. Tensors draw from it one after another,
  // so adding or moving one changes the weights of those after it.
  std::mt19937 random_{85};
};

}  // namespace

void write_small_whisper_model(const std::filesystem::path& file) {
  ModelWriter model(file);
  model.put(kMagic);
  // The order is fixed by the format: vocabulary, then context, state, heads and layers for audio,
  // the same four for text, then the mel count and 0 for 32-bit float weights.
  for (const std::int32_t value :
       {kVocabulary, kAudioContext, kState, kHeads, 1, kTextContext, kState, kHeads, 1, kMels, 0}) {
    model.put(value);
  }
  model.put(kMels);
  model.put(kFftBins);
  for (std::int32_t i = 0; i < kMels * kFftBins; ++i) {
    model.put(0.01F);
  }
  model.put(kTextTokens);
  model.put_text(" ");  // the library looks the blank up by its text
  // Entry 0 is the blank written above, so the numbered words start at 1 and the total still
  // matches kTextTokens.
  for (std::int32_t i = 1; i < kTextTokens; ++i) {
    model.put_text(" w" + std::to_string(i));
  }
  model.tensor("encoder.positional_embedding", {kState, kAudioContext});
  model.tensor("encoder.conv1.weight", {3, kMels, kState});
  model.tensor("encoder.conv1.bias", {1, kState});
  model.tensor("encoder.conv2.weight", {3, kState, kState});
  model.tensor("encoder.conv2.bias", {1, kState});
  model.tensor("encoder.ln_post.weight", {kState});
  model.tensor("encoder.ln_post.bias", {kState});
  model.block("encoder.blocks.0.", "");
  model.tensor("decoder.positional_embedding", {kState, kTextContext});
  // One row for each of the 51865 tokens, special ones included, not just the 50257 written as
  // text. At 16 floats a row this is about 3.3 MB, the bulk of the model.
  model.tensor("decoder.token_embedding.weight", {kState, kVocabulary});
  model.tensor("decoder.ln.weight", {kState});
  model.tensor("decoder.ln.bias", {kState});
  model.block("decoder.blocks.0.", "cross_attn");
}

}  // namespace mirevast::testing
