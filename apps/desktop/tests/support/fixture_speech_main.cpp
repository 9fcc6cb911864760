// mirevast-fixture-speech: the program with one test double, the recognizer of a fixture model
// file (support/scripted_transcriber.hpp), so that tests of the built program get known
// transcripts. Everything else is the shipped program's own.

#include "shell/entry.hpp"
#include "support/scripted_transcriber.hpp"

int main(int argc, char** argv) {
  return mirevast::shell::run(argc, argv, [] {
    mirevast::app::PlatformLayer layer = mirevast::app::linux_platform();
    auto& loader = layer.domains.voice.transcriber_loader;
    loader = mirevast::testing::fixture_model_loader(std::move(loader));
    return layer;
  });
}
