#pragma once

// Marks a configuration field that the machine wires itself or keeps for
// internal use: it is not offered for editing in machine files.
#define RAVVEL_HIDE
