#include "Tessel/kivoshare_draw/PenInput.h"

#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Modules.h"

namespace {

// The library's operations, bound once for the life of the process as a library linked at load
// time would be; null when it is missing.
struct PenLibrary {
  int32_t (*initialise)(uint32_t version, const char* folder);
  int32_t (*query)(Platform::PenQueryInfo* info);
  int32_t (*open)(const Platform::PenOpenRequest* request, int32_t* handle);
  void (*set_option)(int32_t handle, int32_t option, int32_t value);
  int32_t (*state)();
  int32_t (*start)(int32_t a, int32_t b, int32_t c);
  void (*activate)(int32_t handle);
  int32_t (*next_event)(int32_t handle, Platform::PenEvent* event);
  void (*stop)();
  void (*close)(int32_t handle);
};

template <class F>
bool Bind(HMODULE module, WORD ordinal, F* function) {
  FARPROC found = GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(ordinal)));
  *function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(found));
  return *function != nullptr;
}

const PenLibrary* Library() {
  static const PenLibrary* library = []() -> const PenLibrary* {
    static PenLibrary bound{};
    HMODULE module = LoadLibraryW(L"PEGROUTE.dll");
    if (!module) return nullptr;
    const bool all = Bind(module, 4, &bound.initialise) && Bind(module, 3, &bound.query) &&
                     Bind(module, 20, &bound.open) && Bind(module, 42, &bound.set_option) &&
                     Bind(module, 10, &bound.state) && Bind(module, 11, &bound.start) &&
                     Bind(module, 31, &bound.activate) && Bind(module, 22, &bound.next_event) &&
                     Bind(module, 12, &bound.stop) && Bind(module, 21, &bound.close);
    return all ? &bound : nullptr;
  }();
  return library;
}

// One pen and one user-interface thread: the translation state is the process's.
struct PenTrail {
  bool has_last = false;
  POINT last{0, 0};
  bool down = false;
};
PenTrail trail;

// More than 100 pixels apart, measured exactly.
bool FarApart(POINT a, POINT b) {
  const int64_t dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy > 100 * 100;
}

}  // namespace

int32_t CHCTPenImpl::ReloadLibrary() {
  const PenLibrary* library = Library();
  if (!library) return kNoPenLibrary;
  const std::string folder = Platform::WideToUtf8(GetModuleDirectory());
  int32_t status = library->initialise(Platform::kPenLibraryVersion, folder.c_str());
  Platform::PenQueryInfo info{sizeof(Platform::PenQueryInfo), {}};
  if (status >= 0) status = library->query(&info);
  if (status >= 0) status = library->start(0, 256, 0);
  if (status >= 0) library->stop();
  return status;
}

void CHCTPenImpl::OpenPen(HWND window) {
  const PenLibrary* library = Library();
  if (!library) return;
  const std::string folder = Platform::WideToUtf8(GetModuleDirectory());
  if (library->initialise(Platform::kPenLibraryVersion, folder.c_str()) < 0) return;
  Platform::PenQueryInfo info{sizeof(Platform::PenQueryInfo), {}};
  if (library->query(&info) < 0) return;
  if (handle_ == -1) {
    const Platform::PenOpenRequest request{16, 1, window, kPenEventMessage};
    int32_t handle = -1;
    if (library->open(&request, &handle) < 0) return;
    handle_ = handle;
    // A new session of the pen: a stroke left down by a device closed before must not swallow
    // the next press, nor its last point drop the first one.
    trail = PenTrail{};
    library->set_option(handle_, 1, 0);
    library->set_option(handle_, 18, 0);
    library->set_option(handle_, 16, 1);
  }
  if (library->state() == 0 && library->start(0, 256, 0) < 0) return;
  library->activate(handle_);
}

void CHCTPenImpl::ClosePen() {
  const PenLibrary* library = Library();
  if (!library || handle_ == -1) return;
  if (library->state() != 0) library->stop();
  library->close(handle_);
  handle_ = -1;
}

void CHCTPenImpl::RefreshPen() {
  const PenLibrary* library = Library();
  if (!library || handle_ == -1) return;
  library->set_option(handle_, 16, 1);
  library->activate(handle_);
}

LRESULT CHCTPenImpl::PumpPenEvents() {
  const PenLibrary* library = Library();
  if (!library || handle_ == -1) return 1;
  Platform::PenEvent event{};
  while (handle_ != -1 && library->next_event(handle_, &event) >= 0) {
    const int kind = Platform::PenEventKind(event);
    if (kind >= 1 && kind <= 7) {
      OnPenData(event);
    } else {
      OnPenEvent(event);
    }
  }
  return 1;
}

void CHCTPenImpl::OnPenEvent(const Platform::PenEvent& event) {
  const PenLibrary* library = Library();
  if (!library || handle_ == -1) return;
  const int kind = Platform::PenEventKind(event);
  if (kind == 18) {
    library->set_option(handle_, 16, 1);
    library->activate(handle_);
    library->set_option(handle_, 16, 1);
  } else if (kind == 24 && (event.word >> 16) == 2) {
    library->set_option(handle_, 16, 1);
  }
}

void CHCTPenImpl::PenDataToMouse(HWND window, const Platform::PenEvent& event, POINT scroll,
                                 const std::function<void()>& armPenTool) {
  if (event.y < 0) return;
  const POINT point{Platform::PenEventX(event) / 14 + mapping_.left + (mapping_.right - mapping_.left) / 2,
                    event.y / 14 + mapping_.top};
  if (point.x <= 0 || point.y <= 0) return;
  if (!trail.has_last) {
    trail.last = point;
    trail.has_last = true;
  }
  if (FarApart(point, trail.last)) {
    trail.last = point;
    DebugPrintf(L"OnPenEvent:Drop Pt(%d X %d)\r\n", point.x, point.y);
    return;
  }
  const POINT client{point.x - scroll.x, point.y - scroll.y};
  switch (Platform::PenEventKind(event)) {
    case 1:
      if (!trail.down) {
        if (armPenTool) armPenTool();
        InjectMouse(window, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, client);
        trail.down = true;
      }
      break;
    case 2:
      if (trail.down) InjectMouse(window, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, client);
      break;
    case 3:
      if (trail.down) {
        trail.down = false;
        InjectMouse(window, WM_LBUTTONUP, MK_CONTROL, client);
      } else {
        InjectMouse(window, WM_MOUSEMOVE, MK_CONTROL, client);
      }
      break;
    default:
      break;
  }
  trail.last = point;
}

bool CHCTPenImpl::InjectMouse(HWND window, UINT message, WPARAM keys, POINT client) {
  POINT screen = client;
  RECT bounds{};
  if (!ClientToScreen(window, &screen) || !GetWindowRect(window, &bounds) || !PtInRect(&bounds, screen)) return false;
  SendMessageW(window, message, keys, MAKELPARAM(client.x, client.y));
  return true;
}
