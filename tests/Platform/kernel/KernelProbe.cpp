extern "C" __attribute__((visibility("default"))) int ProbeAnswer() { return 42; }
