#include "Platform/ibpp/FbClient.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "Platform/ibpp/Ibpp.h"
#include "Platform/kernel/Folders.h"

namespace IBPP {
namespace Engine {
namespace {

const char kClientLibrary[] = "libfbclient.so.2";

Api g_api;
std::atomic<bool> g_closed{false};

void CloseAtExit() {
  g_closed = true;
  g_api.shutdown(0, fb_shutrsn_exit_called);
}

void UseUserLockFolder() {
  if (!Platform::GetEnv("FIREBIRD_LOCK").empty()) return;
  const std::string folder = Platform::RuntimeFolder() + "firebird";
  mkdir(folder.c_str(), 0700);
  setenv("FIREBIRD_LOCK", folder.c_str(), 1);
}

template <class F>
void Bind(void* library, const char* name, F& entry, std::string& missing) {
  entry = reinterpret_cast<F>(dlsym(library, name));
  if (!entry) missing += std::string(missing.empty() ? "" : ", ") + name;
}

void Load(Api& api, std::string& failure) {
  UseUserLockFolder();
  void* library = dlopen(kClientLibrary, RTLD_NOW | RTLD_GLOBAL);
  if (!library) {
    failure = std::string("cannot load the Firebird client library: ") + dlerror();
    return;
  }
  std::string missing;
  Bind(library, "isc_attach_database", api.attach_database, missing);
  Bind(library, "isc_detach_database", api.detach_database, missing);
  Bind(library, "isc_dsql_execute_immediate", api.dsql_execute_immediate, missing);
  Bind(library, "isc_start_multiple", api.start_multiple, missing);
  Bind(library, "isc_commit_transaction", api.commit_transaction, missing);
  Bind(library, "isc_commit_retaining", api.commit_retaining, missing);
  Bind(library, "isc_rollback_transaction", api.rollback_transaction, missing);
  Bind(library, "isc_dsql_allocate_statement", api.dsql_allocate_statement, missing);
  Bind(library, "isc_dsql_prepare", api.dsql_prepare, missing);
  Bind(library, "isc_dsql_describe", api.dsql_describe, missing);
  Bind(library, "isc_dsql_describe_bind", api.dsql_describe_bind, missing);
  Bind(library, "isc_dsql_execute", api.dsql_execute, missing);
  Bind(library, "isc_dsql_execute2", api.dsql_execute2, missing);
  Bind(library, "isc_dsql_fetch", api.dsql_fetch, missing);
  Bind(library, "isc_dsql_free_statement", api.dsql_free_statement, missing);
  Bind(library, "isc_dsql_sql_info", api.dsql_sql_info, missing);
  Bind(library, "isc_create_blob2", api.create_blob2, missing);
  Bind(library, "isc_open_blob2", api.open_blob2, missing);
  Bind(library, "isc_put_segment", api.put_segment, missing);
  Bind(library, "isc_get_segment", api.get_segment, missing);
  Bind(library, "isc_close_blob", api.close_blob, missing);
  Bind(library, "isc_cancel_blob", api.cancel_blob, missing);
  Bind(library, "isc_blob_info", api.blob_info, missing);
  Bind(library, "fb_interpret", api.interpret, missing);
  Bind(library, "isc_sqlcode", api.sqlcode, missing);
  Bind(library, "isc_vax_integer", api.vax_integer, missing);
  Bind(library, "fb_shutdown", api.shutdown, missing);
  if (!missing.empty()) {
    failure = std::string("the Firebird client library lacks ") + missing;
    return;
  }
  // Registered after the library's own handlers, so it runs before them.
  std::atexit(CloseAtExit);
}

}  // namespace

const Api& Client() {
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] { Load(g_api, failure); });
  if (!failure.empty()) throw LogicException("IBPP::Client", failure);
  return g_api;
}

bool Closed() { return g_closed; }

void Raise(const std::string& origin, const ISC_STATUS* status, const std::string& statement) {
  const Api& api = Client();
  std::string message;
  char line[1024];
  const ISC_STATUS* cursor = status;
  while (api.interpret(line, sizeof line, &cursor) > 0) {
    if (!message.empty()) message += "; ";
    message += line;
  }
  if (!statement.empty()) message += " [in: " + statement + "]";
  const int engineCode = status[0] == 1 ? static_cast<int>(status[1]) : 0;
  throw SQLException(origin, message, static_cast<int>(api.sqlcode(status)), engineCode);
}

}  // namespace Engine
}  // namespace IBPP
