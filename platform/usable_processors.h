#pragma once

// How many processors this process may run on: its affinity mask where the system has one
// (under `taskset -c 0` that is 1, whatever the machine has), else the processors the
// standard library reports; at least 1.
int usable_processors();

// The processors the standard library reports, at least 1: where the system tells no affinity.
int reported_processors();
