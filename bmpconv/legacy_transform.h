// The transform behind the export, under its own name so that tools and fuzzers can link it
// beside the codec library, which exports the same entry point.
#pragma once

namespace bmpconv {

int legacyTransform(const char *ppmPath, const char *bmpPath);

} // namespace bmpconv
