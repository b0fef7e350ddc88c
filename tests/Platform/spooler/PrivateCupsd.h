// A cupsd of the test's own: on a loopback port, with its configuration, spool, logs, backends
// and the spooler's records all in the test's folder, started and stopped through the spooler's
// "Spooler" service. The machine's own printing setup is never touched: CUPS_SERVER and the
// spooler's folders point here for this process and the programs it starts. Where no cupsd can
// run, Reason() says why.
#pragma once

#include <string>
#include <utility>
#include <vector>

class PrivateCupsd {
 public:
  // `backendEnvironment`: variables the server hands its backends (cups-files.conf SetEnv).
  explicit PrivateCupsd(const std::string& folder,
                        const std::vector<std::pair<std::string, std::string>>& backendEnvironment = {});
  ~PrivateCupsd();
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  bool Running() const { return reason_.empty(); }
  const std::string& Reason() const { return reason_; }
  std::string Folder() const { return folder_; }
  std::string BackendFolder() const { return folder_ + "/serverbin/backend"; }
  std::string PpdFolder() const { return folder_ + "/ppd"; }
  // The queue's device, empty when there is no such queue.
  std::string DeviceOf(const std::string& queue) const;
  // Whether the server's job has ended (completed, cancelled or aborted).
  bool JobEnded(int job) const;
  std::string ErrorLog() const;

 private:
  bool WriteConfiguration(const std::vector<std::pair<std::string, std::string>>& backendEnvironment);
  bool Start();

  std::string folder_;
  std::string reason_;
  int port_ = 0;
};
