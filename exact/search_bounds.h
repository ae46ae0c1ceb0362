#pragma once

// The upper bounds that may discard a subtree of the exact search. Every combination gives the
// same results, only faster or slower; all are on unless a test switches them off.
struct SearchBounds {
  bool box = true;         // each remaining mine's largest and smallest NPV and production
  bool lagrangian = true;  // V - pen(P) <= V + lambda (P - target), split mine by mine
  bool last_mines = true;  // the completions of the last mines, sorted by production; where no
                           // sum of the tables can be rounded, also valued a group of equal
                           // totals at a time
};
