// A registration library that fails: it has no DllRegisterServer, and its DllUnregisterServer
// reports a failure.
extern "C" __attribute__((visibility("default"))) int DllUnregisterServer() { return 1; }
