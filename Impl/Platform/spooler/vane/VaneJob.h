// A CUPS job of the virtual printer: the backend hands it, as the job's user, to the print
// processor. In a folder of that user that only the user may read, the job's document (PDF or
// PostScript) is rendered by ghostscript (-dSAFER) to 1-bit pages at 300 dpi, written as a print
// dump, and the print processor of the queue's device ("vane:<folder of Rasterwell>") is run with
// the dump as its command line; the folder goes when it ends. The print processor runs in the
// user's session: HOME from the user's account, XDG_RUNTIME_DIR when /run/user/<uid> exists, and
// every VANE_SESSION_<NAME> of the backend's environment (cups-files.conf SetEnv) as <NAME>.
#pragma once

#include <string>
#include <vector>

namespace Vane {

struct JobRequest {
  std::string jobId;
  std::string user;
  std::string device;  // DEVICE_URI
  int input = 0;       // the open document
};

// CUPS backend exit codes.
enum { kBackendOk = 0, kBackendFailed = 1 };

// The folder a "vane:" device names, with a trailing '/'; empty when it names none.
std::string ProcessorFolder(const std::string& device);
// The session's environment for a user of that home and uid, from the backend's own `environment`.
std::vector<std::string> SessionEnvironment(const std::string& user, const std::string& home, unsigned uid,
                                            char** environment);

// Runs the job in a child process as the job's user; kBackendOk when the print processor ended
// with 0. Messages for the CUPS log go to standard error.
int RunJob(const JobRequest& request);

}  // namespace Vane
