#include "shell/entry.hpp"

int main(int argc, char** argv) {
  return mirevast::shell::run(argc, argv);
}
