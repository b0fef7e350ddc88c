#include "WriterDouble.h"

#include <chrono>
#include <thread>

namespace {

WriterDouble* current = nullptr;

}  // namespace

WriterDouble::WriterDouble() {
  current = this;
  writer_ = {&WriterDouble::Open, &WriterDouble::Close, &WriterDouble::Write};
  Vidora::SetMp4Writer(&writer_);
}

WriterDouble::~WriterDouble() {
  Vidora::SetMp4Writer(nullptr);
  current = nullptr;
}

std::vector<WriterCall> WriterDouble::Calls() {
  std::lock_guard<std::mutex> guard(lock_);
  return calls_;
}

int WriterDouble::Count(const std::string& op) {
  int count = 0;
  for (const WriterCall& call : Calls()) count += call.op == op;
  return count;
}

void WriterDouble::Record(WriterCall call) {
  std::lock_guard<std::mutex> guard(lock_);
  calls_.push_back(std::move(call));
}

int32_t WriterDouble::Open(const char* path, int32_t rate, int32_t channels, int32_t width, int32_t height,
                           int32_t setting, int32_t frameRate) {
  WriterCall call;
  call.op = "open";
  call.path = path;
  call.values = {rate, channels, width, height, setting, frameRate};
  int32_t file = 0;
  {
    std::lock_guard<std::mutex> guard(current->lock_);
    if (!current->failOpens) file = ++current->next_ + 100;
  }
  call.file = file;
  current->Record(call);
  return file;
}

void WriterDouble::Close(int32_t file) {
  WriterCall call;
  call.op = "close";
  call.file = file;
  current->Record(call);
}

void WriterDouble::Write(int32_t file, int32_t kind, const void* data, int32_t length) {
  {
    std::lock_guard<std::mutex> guard(current->lock_);
    if (++current->inside_ > 1) current->overlapped_ = true;
  }
  if (current->writeMicros) std::this_thread::sleep_for(std::chrono::microseconds(current->writeMicros));
  WriterCall call;
  call.op = "write";
  call.file = file;
  call.kind = kind;
  const auto* bytes = static_cast<const uint8_t*>(data);
  call.data.assign(bytes, bytes + length);
  current->Record(call);
  std::lock_guard<std::mutex> guard(current->lock_);
  --current->inside_;
}
