#pragma once

// Whether the exact search's progress line is followed by a line of the best plan found so far.
// The page stops a search by ending its worker, so its last progress line is all the stopped
// answer has and must hold the plan; on the console a stopped search reports its plan itself,
// and its standard error stays the planners' one line of progress.
bool progress_carries_plan();
