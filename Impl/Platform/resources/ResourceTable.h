// The table every resource library exports: one entry per embedded file, its name and type as the
// file name gave them ("login.htm" is the resource login of type htm). The build generates the
// table; FindResourceW reads it through the exported symbol below.
#pragma once

#include <cstdint>

extern "C" {

struct TesselResourceEntry {
  const char* name;  // UTF-8, as spelt in the file name
  const char* type;  // UTF-8, the file's extension without the dot
  const unsigned char* data;
  const unsigned char* end;  // one past the last byte; a NUL follows it, so text can be read as a C string
};

struct TesselResourceTable {
  uint32_t count;
  const TesselResourceEntry* entries;
};

}  // extern "C"

// Name of the exported table symbol, looked up with GetProcAddress.
#define TESSEL_RESOURCE_TABLE_SYMBOL "TesselResources"
