#pragma once
// Builds a dialog's in-memory template from its tables. Table values are
// turned into dialog units with the base units of the moment, so that a table
// unit always ends up as two pixels on the screen.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "dialogs/dialog_tables.h"

// A template block. Owning it frees it.
using DIALOG_TEMPLATE = std::unique_ptr<uint8_t[]>;
inline constexpr size_t DIALOG_TEMPLATE_SIZE = 4096;

// A zero-filled template for the dialog of nIndex, or null when the block
// cannot be allocated.
DIALOG_TEMPLATE BuildDialogTemplate(int nIndex);

// The builder's steps; each returns the write position after what it wrote.
uint8_t* WriteDialogHeader(uint8_t* lpWrite, const DlgHeader& header, int bx, int by);
uint8_t* WriteDialogItem(uint8_t* lpWrite, const DlgItem& item, int bx, int by);
uint8_t* AlignDword(uint8_t* lpWrite);

// Tests change where the base units come from, and refuse template blocks:
// the fault hook sees each request and returns non-zero to make it fail.
using DIALOG_BASE_UNITS_SOURCE = long (*)();
void SetDialogBaseUnitsSource(DIALOG_BASE_UNITS_SOURCE pfnSource);
using TEMPLATE_FAULT_HOOK = int (*)(size_t nBytes);
void SetTemplateFaultHook(TEMPLATE_FAULT_HOOK pfnHook);
