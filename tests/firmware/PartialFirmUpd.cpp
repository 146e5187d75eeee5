// A firmware-update library that exports its first call only.

#include "FirmUpd.h"

extern "C" uint8_t FirmUpdInit(void) {
    return 1;
}
