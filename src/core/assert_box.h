#pragma once
// Reports a failed internal check; Cancel ends the program.

void AssertBox(const char* szExpression, const char* szSource, unsigned nLine);
