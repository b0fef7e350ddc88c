#include "RecordingApplication.h"

#include <condition_variable>
#include <mutex>
#include <ostream>

#include "Platform/kernel/CodePages.h"
#include "Platform/ole/DispatchObject.h"
#include "support/TestSupport.h"

struct RecordingApplication::State {
  mutable std::mutex lock;
  std::condition_variable changed;
  std::vector<RecordedCall> calls;
  DISPID failing = 0;
  bool writeNothing = false;
  bool hold = false;
  bool waiting = false;
};

namespace {

enum class Role { kApplication, kPresentations, kPresentation };

std::wstring Text(const VARIANT& argument) {
  if (argument.vt == VT_BSTR) return argument.bstrVal ? argument.bstrVal : L"";
  if (argument.vt == VT_I4) return std::to_wstring(argument.lVal);
  return L"?";
}

class Member : public Platform::DispatchObject {
 public:
  Member(std::shared_ptr<RecordingApplication::State> state, Role role) : state_(std::move(state)), role_(role) {}

 protected:
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) override {
    RecordedCall call{id, flags, {}};
    for (const VARIANT& argument : arguments) call.arguments.push_back(Text(argument));
    std::unique_lock<std::mutex> guard(state_->lock);
    state_->calls.push_back(call);
    if (state_->failing == id) return E_FAIL;
    if (role_ == Role::kApplication && id == 2001) return Hand(Role::kPresentations, result);
    if (role_ == Role::kPresentations && id == 2005) return Hand(Role::kPresentation, result);
    if (role_ == Role::kPresentation && id == 2036) SaveAs(guard, call.arguments.at(0));
    return S_OK;
  }

 private:
  HRESULT Hand(Role role, VARIANT* result) {
    result->vt = VT_DISPATCH;
    result->pdispVal = new Member(state_, role);
    return S_OK;
  }

  void SaveAs(std::unique_lock<std::mutex>& guard, const std::wstring& target) {
    state_->waiting = state_->hold;
    state_->changed.notify_all();
    state_->changed.wait(guard, [&] { return !state_->hold; });
    state_->waiting = false;
    if (!state_->writeNothing) TestEnv::WriteFile(Platform::WideToUtf8(target), "older slides");
  }

  std::shared_ptr<RecordingApplication::State> state_;
  Role role_;
};

}  // namespace

RecordingApplication::RecordingApplication() : state_(std::make_shared<State>()) {
  std::shared_ptr<State> state = state_;
  Platform::RegisterControlClass(Platform::CLSID_PowerPointApplication,
                                 [state]() -> IUnknown* { return new Member(state, Role::kApplication); });
}

// A conversion the test let go keeps the state it calls.
RecordingApplication::~RecordingApplication() {
  Platform::RevokeControlClass(Platform::CLSID_PowerPointApplication);
  Release();
}

std::vector<RecordedCall> RecordingApplication::Calls() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->calls;
}

void RecordingApplication::FailAt(DISPID id) {
  std::lock_guard<std::mutex> guard(state_->lock);
  state_->failing = id;
}

void RecordingApplication::WriteNothing() {
  std::lock_guard<std::mutex> guard(state_->lock);
  state_->writeNothing = true;
}

void RecordingApplication::HoldSaveAs() {
  std::lock_guard<std::mutex> guard(state_->lock);
  state_->hold = true;
}

bool RecordingApplication::WaitsInSaveAs() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->waiting;
}

void RecordingApplication::Release() {
  std::lock_guard<std::mutex> guard(state_->lock);
  state_->hold = false;
  state_->changed.notify_all();
}

std::ostream& operator<<(std::ostream& out, const RecordedCall& call) {
  out << call.id << "/" << call.flags << "(";
  for (const std::wstring& argument : call.arguments) out << Platform::WideToUtf8(argument) << ",";
  return out << ")";
}
