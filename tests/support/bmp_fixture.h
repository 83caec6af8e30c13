// PPM inputs and BMP headers for the bitmap transform tests, written out field by field.
#pragma once

#include <cstdint>
#include <string>

#include "temp_dir.h"

// A PPM file: its text head followed by the pixel bytes.
ByteVec ppmFile(const std::string &head, const ByteVec &pixels);
// The 54 header bytes of a 24-bit BMP whose pixel data has the given size.
ByteVec bmpHeader(uint32_t w, uint32_t h, uint32_t pixelBytes);
