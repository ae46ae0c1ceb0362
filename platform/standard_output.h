#pragma once

// Flushes standard output and tells whether everything printed to it so far was written. When
// it was not (a full disk, a closed or broken output), says so on standard error, since a
// report or message that never arrived must not pass for one that did.
bool standard_output_written();
