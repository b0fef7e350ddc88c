// The CUPS backend "vane": the virtual printer's port. Without arguments it lists its device;
// with a job's arguments (job-id user title copies options [file]) it prints the document of the
// file, or of its standard input, to the print processor as the job's user.
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/spooler/vane/VaneJob.h"

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::puts("Usage: vane job-id user title copies options [file]\n"
              "The CUPS backend of the virtual printer: prints the job to the print processor named by the\n"
              "device (vane:<folder of Rasterwell>) as the job's user. Without arguments it lists its device.");
    return 0;
  }
  if (argc == 1) {
    std::puts("direct vane \"Unknown\" \"Virtual printer of the classroom client\"");
    return 0;
  }
  if (argc < 6 || argc > 7) {
    std::fputs("Usage: vane job-id user title copies options [file]\n", stderr);
    return 2;
  }
  Vane::JobRequest request;
  request.jobId = argv[1];
  request.user = argv[2];
  const char* device = std::getenv("DEVICE_URI");
  request.device = device ? device : "";
  request.input = argc == 7 ? open(argv[6], O_RDONLY | O_CLOEXEC) : 0;
  if (request.input < 0) {
    std::fprintf(stderr, "ERROR: cannot open %s\n", argv[6]);
    return Vane::kBackendFailed;
  }
  return Vane::RunJob(request);
}
