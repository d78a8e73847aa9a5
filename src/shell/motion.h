// Whether the player's system asks for less motion: the title screen's vignettes then stand
// still. Asked on every turn of the title screen, so each platform answers from what it has at
// hand, never with a wait.
#pragma once

bool motionReduced();
