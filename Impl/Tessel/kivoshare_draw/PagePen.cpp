// The page's side of the pen device and the teacher's pointer.
#include "Tessel/kivoshare_draw/WhiteboardPage.h"

void CWhiteboardPage::OnPenData(const Platform::PenEvent& event) {
  if (input_source_ != kSourcePen) return;
  PenDataToMouse(m_hWnd, event, m_ptOffset, [this] { ArmTool(kToolPen); });
}

void CWhiteboardPage::LoadPointer() { pointer_.LoadImage(); }

void CWhiteboardPage::FreePointer() { pointer_.Release(); }

bool CWhiteboardPage::PlacePointer(POINT canvas) { return pointer_.Place(canvas, POINT{0, 0}, page_area_); }

void CWhiteboardPage::DrawPointer(HDC dc, POINT scroll) { pointer_.Draw(dc, scroll, page_area_); }
