// The Firebird client library as the kit calls it: the entry points it takes from the library,
// loaded once per process, and the translation of a failed status vector into the kit's exception.
#pragma once

#include <ibase.h>

#include <string>

namespace IBPP {
namespace Engine {

struct Api {
  decltype(&::isc_attach_database) attach_database;
  decltype(&::isc_detach_database) detach_database;
  decltype(&::isc_dsql_execute_immediate) dsql_execute_immediate;
  decltype(&::isc_start_multiple) start_multiple;
  decltype(&::isc_commit_transaction) commit_transaction;
  decltype(&::isc_commit_retaining) commit_retaining;
  decltype(&::isc_rollback_transaction) rollback_transaction;
  decltype(&::isc_dsql_allocate_statement) dsql_allocate_statement;
  decltype(&::isc_dsql_prepare) dsql_prepare;
  decltype(&::isc_dsql_describe) dsql_describe;
  decltype(&::isc_dsql_describe_bind) dsql_describe_bind;
  decltype(&::isc_dsql_execute) dsql_execute;
  decltype(&::isc_dsql_execute2) dsql_execute2;
  decltype(&::isc_dsql_fetch) dsql_fetch;
  decltype(&::isc_dsql_free_statement) dsql_free_statement;
  decltype(&::isc_dsql_sql_info) dsql_sql_info;
  decltype(&::isc_create_blob2) create_blob2;
  decltype(&::isc_open_blob2) open_blob2;
  decltype(&::isc_put_segment) put_segment;
  decltype(&::isc_get_segment) get_segment;
  decltype(&::isc_close_blob) close_blob;
  decltype(&::isc_cancel_blob) cancel_blob;
  decltype(&::isc_blob_info) blob_info;
  decltype(&::fb_interpret) interpret;
  decltype(&::isc_sqlcode) sqlcode;
  decltype(&::isc_vax_integer) vax_integer;
  decltype(&::fb_shutdown) shutdown;
};

// The client library, loaded on first use. Before it is loaded the engine's lock folder is set to a
// folder of the current user (unless FIREBIRD_LOCK already names one): the engine's default is one
// folder for the whole machine, which the first user to run it owns and every other user is then
// refused. Raises a LogicException when the library or one of its entry points is missing.
const Api& Client();

// True once the process has begun to exit and the kit closed the engine. The library's own
// exit handlers run before the destructors of objects made earlier than its loading (a
// process-wide database object, say), so the kit closes every attachment itself, first, and
// handles released after that are only forgotten.
bool Closed();

// Raises the SQLException that a failed call's status vector describes; `statement` (the SQL text
// that failed, when it may be shown) is added to the message.
[[noreturn]] void Raise(const std::string& origin, const ISC_STATUS* status, const std::string& statement = "");

}  // namespace Engine
}  // namespace IBPP
