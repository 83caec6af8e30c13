// What the flash layout says about headers: whether it can serve as their base, the header
// it gives for a file type, the size limit of each partition and whether a customised range
// covers a partition.
#pragma once

#include <QString>
#include <cstdint>

#include "flash_layout.h"
#include "ssu_header.h"

namespace vantor {

class Prompter;

// The limit used when no layout is loaded or the partition's size is 0 (64 MiB).
inline constexpr int64_t kNoLayoutLimit = 0x4000000;
inline constexpr const char *kLayoutErrorTitle = "Flash configuration Error";

// No layout: false, silently. Otherwise the flash size must exceed one 64 KiB bank and the
// software version, chip and vendor texts must be set; each failure is shown (warning,
// titled "Flash configuration Error").
bool checkFlashLayout(const FlashLayout &layout, Prompter &prompter);

// The layout's size for the file type, or 64 MiB when none is loaded or the size is 0.
int64_t partitionLimit(const FlashLayout &layout, int fileType);

// Fills identity, flags, start, length (plus header and CRC) and data version for the file
// type. Customize (8) keeps the start and length already in `h`. False after the layout
// check fails or for an unknown type ("File Type error").
bool headerFromLayout(const FlashLayout &layout, int fileType, SsuHeader &h, Prompter &prompter);

// For a customised range: true when it covers no partition (or its length is 0).
bool rangeLeavesPartitionsAlone(const FlashLayout &layout, int64_t start, int64_t length);

} // namespace vantor
