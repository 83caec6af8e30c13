// The older bitmap transform, kept for callers written against it.
#ifndef BMPCONV_H
#define BMPCONV_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define BMPCONV_API __attribute__((visibility("default")))
#else
#define BMPCONV_API
#endif

// PPM (P6) picture to a bottom-up 24-bit BMP; 1 when the BMP was written, else 0.
BMPCONV_API int KRXTransformBmpData(const char *ppmPath, const char *bmpPath);

#ifdef __cplusplus
}
#endif

#endif
