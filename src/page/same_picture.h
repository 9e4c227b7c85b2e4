#pragma once
// Whether two page files show the same picture: every pixel in the same
// colour, each through its own page's colour table. A page left unchanged
// but saved (a line drawing widened to eight bits) shows the same picture as
// its file did.

// 1 when both files are pages and show the same picture, else 0. Shows
// nothing. A line drawing shows the master colours, which must have been
// built (InitColorTable).
int SamePicture(const char* szFirst, const char* szSecond);
