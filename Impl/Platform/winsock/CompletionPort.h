// I/O completion ports: a queue of completed operations that any number of threads wait on.
// Handles of files and sockets are associated with a port under a completion key; the socket
// layer performs their overlapped operations and queues each outcome here with
// Platform::QueueCompletion, so waiters see real and posted completions in one order. An idle
// waiter without a time-out waits on the readiness of the port's sockets itself and performs
// their operations, so a datagram reaches the thread that runs its completion directly.
#pragma once

#include "Platform/kernel/WinTypes.h"
#include "Platform/winsock/Overlapped.h"

#define ERROR_ABANDONED_WAIT_0 735u

typedef ULONG_PTR* PULONG_PTR;

// fileHandle INVALID_HANDLE_VALUE with no existing port creates a port. Any other handle is
// associated with existingPort (or with a new port when existingPort is null) under key; a handle
// is associated once (ERROR_INVALID_PARAMETER for a second time). Returns the port, null on
// failure with the last error set. Concurrency is accepted and not enforced: a thread blocked
// inside a job cannot be told from a running one here, so every waiter may run.
HANDLE CreateIoCompletionPort(HANDLE fileHandle, HANDLE existingPort, ULONG_PTR key, DWORD concurrency);

// Queues a successful completion of `bytes` with key and record (the record may be null).
BOOL PostQueuedCompletionStatus(HANDLE port, DWORD bytes, ULONG_PTR key, LPOVERLAPPED overlapped);

// Waits up to timeoutMs of the platform clock for a completion, oldest first.
// TRUE: a successful completion, its bytes, key and record stored.
// FALSE with *overlapped set: a failed operation; the last error is its error.
// FALSE with *overlapped null: nothing dequeued; the last error is WAIT_TIMEOUT,
// ERROR_ABANDONED_WAIT_0 (the port was closed, also while waiting) or ERROR_INVALID_HANDLE.
BOOL GetQueuedCompletionStatus(HANDLE port, LPDWORD bytes, PULONG_PTR key, LPOVERLAPPED* overlapped,
                               DWORD timeoutMs);

// Closing the last handle of a port (CloseHandle) wakes every waiter with ERROR_ABANDONED_WAIT_0
// and drops the completions still queued.

namespace Platform {

// The port and key a handle was associated with; false when it has none.
bool FindCompletionPort(HANDLE fileHandle, HANDLE* port, ULONG_PTR* key);

// Forgets a handle's association (the handle was closed; its number is never reused anyway).
void DissociateCompletionPort(HANDLE fileHandle);

// Queues the outcome of an overlapped operation: error 0 is a success. The record's Internal and
// InternalHigh receive the error and the byte count. `atOnce`: it finished inside the call that
// started it (see PortQueue::Push).
BOOL QueueCompletion(HANDLE port, DWORD bytes, ULONG_PTR key, LPOVERLAPPED overlapped, DWORD error,
                     bool atOnce = false);

}  // namespace Platform
