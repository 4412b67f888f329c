#pragma once

// The formatting part of the globals: fonts, number formats, cell formats
// (XF), styles and palette, either the writer's own set or the one a book
// kept from the file it was read from.

#include "xlsbook.h"

namespace xls::biff {

// The format's limits on a look's records.
inline constexpr size_t maxFonts = 510;
inline constexpr size_t maxFormats = 218;
inline constexpr size_t minXfs = 16;
inline constexpr size_t maxXfs = 4050;

// The look that is written for a book: the book's own, or else the set that
// Excel writes for a new workbook, with Arial 10 as its first font; either
// way with what the format requires and a kept look may lack added (Excel's
// eight built-in number formats, a style).
Look writtenLook(const Look& kept);

// Whether a look read from a file can be written back as it is: every
// record as long as its kind's fields, each XF naming a font that is there
// and each STYLE an XF that is there, within the format's limits, and with a
// cell format for cells that have none of their own (see defaultXf).
bool usableLook(const Look& look);

// The cell format that cells have unless the file says otherwise: 15 in
// Excel's set, else the first cell format (not a style's) from 15 on; -1
// when there is none. For the writer's own look or a usable one.
int defaultXf(const Look& look);

} // namespace xls::biff
