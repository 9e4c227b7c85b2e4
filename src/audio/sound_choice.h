#pragma once
// The choice of fill sound: random, but no sound comes again before every
// candidate has been heard once.

extern int aUsed[35];

// An identifier in lo..hi not yet played in this cycle; when all have been,
// a new cycle starts.
int PickUnusedSound(int lo, int hi);
