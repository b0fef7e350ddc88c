// The print system's calls that install and remove a printer: port monitors, printer drivers and
// printers. On this system the print system is CUPS (PrintSystem.h): a monitor is a CUPS backend
// program, a driver a PPD file in the driver folder, a printer a CUPS queue whose device is the
// backend of its port's monitor. Failures leave the Windows error in the last error.
#pragma once

#include "Platform/kernel/LastError.h"
#include "Platform/kernel/WinTypes.h"

#define ERROR_UNKNOWN_PORT 1796u
#define ERROR_UNKNOWN_PRINTER_DRIVER 1797u
#define ERROR_INVALID_PRINTER_NAME 1801u
#define ERROR_PRINTER_ALREADY_EXISTS 1802u
#define ERROR_UNKNOWN_PRINT_MONITOR 3000u
#define ERROR_PRINTER_DRIVER_IN_USE 3001u
#define ERROR_PRINT_MONITOR_ALREADY_INSTALLED 3006u
#define ERROR_PRINT_MONITOR_IN_USE 3008u

#define PRINTER_ACCESS_ADMINISTER 0x00000004u
#define PRINTER_ACCESS_USE 0x00000008u
#define PRINTER_ALL_ACCESS 0x000F000Cu
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040u

struct MONITOR_INFO_1W {
  LPWSTR pName;
};

struct MONITOR_INFO_2W {
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDLLName;
};

struct DRIVER_INFO_3W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;  // file names each ended by a NUL, the list by a second one
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
};

struct PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  void* pDevMode;
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};

struct PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  void* pDevMode;
  DWORD DesiredAccess;
};

// Level 2. The library is the monitor's backend program: looked up in the calling program's
// folder, then in the system folder. 3006 when a monitor of the name is installed.
BOOL AddMonitorW(LPWSTR server, DWORD level, LPBYTE monitor);
// Level 1 or 2 into `buffer` of `size` bytes (the names' texts after the entries); with a buffer
// too small 122 and the bytes needed in *needed.
BOOL EnumMonitorsW(LPWSTR server, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned);
// 3000 for a monitor not installed, 3008 while a printer's port uses it.
BOOL DeleteMonitorW(LPWSTR server, LPWSTR environment, LPWSTR name);
// Level 3. The data file (the PPD) must lie in the driver folder. 183 when a driver of the name
// is installed for the environment.
BOOL AddPrinterDriverW(LPWSTR server, DWORD level, LPBYTE driver);
// 1797 for a driver not installed, 3001 while a printer uses it.
BOOL DeletePrinterDriverW(LPWSTR server, LPWSTR environment, LPWSTR name);
// The driver folder of the environment (made when missing) into `buffer` of `size` bytes.
BOOL GetPrinterDriverDirectoryW(LPWSTR server, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size,
                                LPDWORD needed);
// Level 2: the printer's handle, or null with 183 (a printer of the name exists), 1796 (no
// monitor serves the port "<NAME>:" through its backend "<name>"), 1797 (no such driver).
HANDLE AddPrinterW(LPWSTR server, DWORD level, LPBYTE printer);
// 1801 when there is no printer of the name.
BOOL OpenPrinterW(LPWSTR name, HANDLE* printer, PRINTER_DEFAULTSW* defaults);
BOOL DeletePrinter(HANDLE printer);
BOOL ClosePrinter(HANDLE printer);
