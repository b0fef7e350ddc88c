#include "Tessel/ui/meeting/MeetPage_MemberVideo.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "Common/CriticalSectionGuard.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/ElementIds.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetSeats.h"

using htmlayout::dom::element;

namespace {

const DWORD kTileStyle = 0x56000000;
// The speaker positions a page shows at most; the meeting server's microphone count is not
// trusted to size the grid.
const int kMostTiles = 32;

uint16_t HalfAt(const char* packet, int offset) {
  const auto* at = reinterpret_cast<const unsigned char*>(packet) + offset;
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t WordAt(const char* packet, int offset) {
  const auto* at = reinterpret_cast<const unsigned char*>(packet) + offset;
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

const int kTypeOffset = 6;
const int kSenderOffset = 16;

}  // namespace

CMeetPage_MemberVideo::CMeetPage_MemberVideo(MEET::CMeetClient& client) : CMeetPage(client) {
  InitializeCriticalSection(&tilesLock_);
  Register();
}

CMeetPage_MemberVideo::~CMeetPage_MemberVideo() {
  Unregister();
  std::vector<TilePtr> gone;
  {
    CriticalSectionGuard guard(&tilesLock_);
    gone.swap(tiles_);
  }
  gone.clear();
  DeleteCriticalSection(&tilesLock_);
}

std::wstring CMeetPage_MemberVideo::GetHtmlFile() const {
  switch (client_.GetConnectInfo().meetKind) {
    case MeetRoles::kPublic: return L"page_cast_public.htm";
    case MeetRoles::kPrivate: return L"page_cast_private.htm";
  }
  return L"page_cast.htm";
}

std::vector<CMeetPage_MemberVideo::TilePtr> CMeetPage_MemberVideo::Tiles() {
  CriticalSectionGuard guard(&tilesLock_);
  return tiles_;
}

// The tiles leave the list before their windows go, so no packet reaches a tile being destroyed.
LRESULT CMeetPage_MemberVideo::OnDestoryPage() {
  std::vector<TilePtr> gone;
  {
    CriticalSectionGuard guard(&tilesLock_);
    gone.swap(tiles_);
  }
  for (const TilePtr& tile : gone) {
    if (tile && tile->IsWindow()) tile->DestroyWindow();
  }
  return CMeetPage::OnDestoryPage();
}

LRESULT CMeetPage_MemberVideo::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  const element widget(request->helement);
  const int n = ElementIds::PositiveAfter(widget.attribute("id"), L"MIC_");
  if (n < 1 || n > kMostTiles) return 0;
  TilePtr tile;
  {
    CriticalSectionGuard guard(&tilesLock_);
    if (tiles_.size() < static_cast<size_t>(n)) tiles_.resize(static_cast<size_t>(n));
    tile = tiles_[static_cast<size_t>(n) - 1];
  }
  if (tile && tile->IsWindow()) {
    SetParent(tile->m_hWnd, request->inHwndParent);
    ShowWindow(tile->m_hWnd, SW_SHOWNA);
  } else {
    // Made outside the lock: its page loads and may open the camera.
    tile = std::make_shared<CMeetCtrl_MemberCtrl2>(n - 1, client_, &client_, this);
    if (!tile->Create(request->inHwndParent, RECT{0, 0, 0, 0}, nullptr, kTileStyle)) return 0;
    CriticalSectionGuard guard(&tilesLock_);
    tiles_[static_cast<size_t>(n) - 1] = tile;
  }
  // A widget standing over another tile asks for a frame, which only the tile's own page can draw.
  tile->SetBodyAttribute("framed", widget.attribute("framed") == L"true" ? L"true" : L"false");
  request->outControlHwnd = tile->m_hWnd;
  return 0;
}

// The tile outlives its widget for the next grid; until a widget takes it again it is hidden.
LRESULT CMeetPage_MemberVideo::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  HWND window = notice->inoutControlHwnd;
  if (!window || !TileOfWindow(window)) return 0;
  notice->inoutControlHwnd = nullptr;
  ShowWindow(window, SW_HIDE);
  return 0;
}

CMeetPage_MemberVideo::TilePtr CMeetPage_MemberVideo::TileOfWindow(HWND window) {
  CriticalSectionGuard guard(&tilesLock_);
  for (const TilePtr& tile : tiles_) {
    if (tile && tile->m_hWnd == window) return tile;
  }
  return TilePtr();
}

CMeetCtrl_MemberCtrl2* CMeetPage_MemberVideo::TileShowing(uint32_t sender) const {
  for (const TilePtr& tile : tiles_) {
    if (tile && sender != 0 && static_cast<uint32_t>(tile->GetMember()) == sender) return tile.get();
  }
  return nullptr;
}

void CMeetPage_MemberVideo::OnAudioPacket(const char* packet, int len, int*) {
  if (!packet || len < MEET::kMediaHeaderSize || HalfAt(packet, kTypeOffset) != MEET::kMediaAudio) return;
  CriticalSectionGuard guard(&tilesLock_);
  if (CMeetCtrl_MemberCtrl2* tile = TileShowing(WordAt(packet, kSenderOffset))) tile->OnAudioPacket(packet, len);
}

void CMeetPage_MemberVideo::OnVideoPacket(const char* packet, int len, int*) {
  if (!packet || len < MEET::kVideoHeaderSize || HalfAt(packet, 0) != MEET::kMediaMagic ||
      HalfAt(packet, kTypeOffset) != MEET::kMediaVideo) {
    return;
  }
  CriticalSectionGuard guard(&tilesLock_);
  if (CMeetCtrl_MemberCtrl2* tile = TileShowing(WordAt(packet, kSenderOffset))) tile->OnVideoPacket(packet, len);
}

BOOL CMeetPage_MemberVideo::OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) {
  if (type < 8601 || type > 8726) return FALSE;
  if (type == UI::LayoutChangedT<UI::UiData>::kType) {
    const auto* layout = dynamic_cast<const UI::LayoutChangedT<UI::UiData>*>(event);
    const uint32_t kind = client_.GetConnectInfo().meetKind;
    if (layout && kind != MeetRoles::kPublic && kind != MeetRoles::kPrivate) BuildGrid(*layout);
    if (handled) *handled = 1;
    result = 0;
    return TRUE;
  }
  if (type == UI::MeetChangingT<UI::UiData>::kType) CheckOwnFloor(event);
  if (type == UI::MeetChangedT<UI::UiData>::kType) {
    const auto* changed = dynamic_cast<const UI::MeetChangedT<UI::UiData>*>(event);
    if (changed && changed->speaker_count) PostAutomaticLayout();
  }
  result = OfferToTiles(type, event, handled);
  return TRUE;
}

// Who holds neither the chair nor a place in the queue sends nothing.
void CMeetPage_MemberVideo::CheckOwnFloor(const SmartData::IData* event) {
  const auto* changing = dynamic_cast<const UI::MeetChangingT<UI::UiData>*>(event);
  if (!changing || (!changing->chairman && !changing->mic_position)) return;
  if (MeetSeats::PositionOf(client_, MEET::SelfUserId()) >= 0) return;
  client_.EnableAudioSend(false);
  client_.EnableVideoSend(false);
}

void CMeetPage_MemberVideo::PostAutomaticLayout() {
  auto layout = boost::make_shared<UI::LayoutChangedT<UI::UiData>>();
  layout->position = 0;
  layout->layout = MeetSeats::SpeakerCount(client_) == 1 ? 2 : 1;
  client_.PostData(layout);
}

LRESULT CMeetPage_MemberVideo::OfferToTiles(UINT type, SmartData::IData* event, int* handled) {
  int own = 0;
  int* flag = handled ? handled : &own;
  for (const TilePtr& tile : Tiles()) {
    if (!tile || !tile->IsWindow()) continue;
    const LRESULT result =
        ::SendMessageW(tile->m_hWnd, type, reinterpret_cast<WPARAM>(event), reinterpret_cast<LPARAM>(flag));
    if (*flag) return result;
  }
  return 0;
}

// The tiles share the page in rows of equal cells, as square a grid as their number allows; a
// last row that is not full stands in the middle.
void CMeetPage_MemberVideo::PlaceInGrid(element widget, int index, int count) {
  int columns = 1;
  while (columns * columns < count) ++columns;
  const int rows = (count + columns - 1) / columns;
  const int row = index / columns, column = index % columns;
  const int inRow = row == rows - 1 ? count - row * columns : columns;
  const double width = 100.0 / columns, height = 100.0 / rows;
  const double left = (columns - inRow) * width / 2 + column * width;
  const auto percent = [](double value) { return std::to_wstring(value).substr(0, 6) + L"%"; };
  widget.set_style_attribute("left", percent(left).c_str());
  widget.set_style_attribute("top", percent(row * height).c_str());
  widget.set_style_attribute("width", percent(width).c_str());
  widget.set_style_attribute("height", percent(height).c_str());
}

void CMeetPage_MemberVideo::BuildGrid(const UI::LayoutChangedT<UI::UiData>& layout) {
  element container = GetRootElement().find_first("[id='container']");
  if (!container.is_valid()) return;
  container.set_attribute("view", layout.layout == 1 ? L"all" : L"single");
  layout_ = layout.layout;
  container.clear();
  const int last = static_cast<int>(std::min<uint32_t>(client_.GetConnectInfo().micCount, kMostTiles - 1));
  const bool single = layout.layout != 1;
  const int count = !single ? last + 1 : layout.position >= 0 && layout.position <= last ? 1 : 0;
  container.set_attribute("count", std::to_wstring(count).c_str());
  int placed = 0;
  for (int i = 0; i <= last; ++i) {
    if (single && i != layout.position) continue;
    element widget = element::create("widget");
    widget.set_attribute("id", (L"MIC_" + std::to_wstring(i + 1)).c_str());
    widget.set_attribute("type", L"video");
    container.append(widget);
    PlaceInGrid(widget, placed++, count);
  }
  container.update(true);
  ::PostMessageW(m_hWnd, WM_MOUSEMOVE, 0, 0);
}
