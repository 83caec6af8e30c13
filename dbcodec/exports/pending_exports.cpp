// Database entry points: their codecs come later.
#include "dbcodec.h"
#include "pending.h"

using namespace krx;

extern "C" {

// Each entry point shows "<name>: not implemented" in an error box through showMessage, even with
// a null owner, and returns 0; its other arguments are ignored.
int KRXParseDbFile(void *owner, const char *, const char *) {
    return notImplemented(owner, "KRXParseDbFile");
}

int KRXWriteToDbFile(void *owner, const unsigned char *, const char *, const char *, int, int) {
    return notImplemented(owner, "KRXWriteToDbFile");
}

int KRXCreateDbFile(void *owner, const unsigned char *, const char *, int, int) {
    return notImplemented(owner, "KRXCreateDbFile");
}

int KRXCheckUserDBCfg(void *owner, int) {
    return notImplemented(owner, "KRXCheckUserDBCfg");
}

} // extern "C"
