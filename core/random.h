#pragma once

#include <random>

// The process-wide Mersenne Twister, seeded once with 5489 and never reseeded, so every run draws
// the same sequence. Used for random directions and particle spawning.
std::mt19937& RandomGenerator();

// The largest value of Rand15: the C runtime range the game's tuning was made for.
constexpr int RAND15_MAX = 32767;

// A C-runtime random number reduced to 0..32767, so `Rand15() / 32767.0` lies in 0..1 on every
// platform whatever its RAND_MAX.
int Rand15();
