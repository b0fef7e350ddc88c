#include "Platform/kernel/Modules.h"
#include "Platform/mp4file/Mp4File.h"

TESSEL_ORDINAL_TABLE(
    TESSEL_ORDINAL(1, MP4File_Open),
    TESSEL_ORDINAL(2, MP4File_Close),
    TESSEL_ORDINAL(3, MP4File_Write))
