/*
 * One fixed-seed generator for the process, plus a masked C rand.
 */
#include "core/random.h"

#include <cstdlib>

std::mt19937& RandomGenerator() {
  static std::mt19937 generator(5489u);
  return generator;
}

int Rand15() { return std::rand() & RAND15_MAX; }
