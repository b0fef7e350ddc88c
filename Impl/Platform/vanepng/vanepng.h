// The PNG library the print processor writes its PNG pages with: libpng's interface, plus the
// two calls that open and close the file its input and output routines work on.
#pragma once

#include <png.h>

// The file of `path` (UTF-8) opened with the C library's `mode` ("wb"); null when it cannot be.
// Files made are their user's alone.
png_FILE_p png_open_file(const char* path, const char* mode);
// Closes a file of png_open_file; 0 on success.
int png_close_file(png_FILE_p file);
