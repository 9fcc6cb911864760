// The floor of the start-up and idle figures: a program that links the same shared libraries as
// `mirevast`, so the dynamic loader maps and relocates them all, and does nothing else. With an
// argument it waits for a signal instead of ending.

#include <unistd.h>

int main(int argc, char**) {
  if (argc > 1) {
    pause();
  }
  return 0;
}
