// The page's side of the pen device and the teacher's pointer. This machine's page has neither a
// pen library's device nor a pointer picture yet: the device is never open, so there are no
// events to pump and nothing to refresh or close, and without a picture a press in pointer mode
// places nothing and nothing is painted.
#include "Tessel/kivoshare_draw/WhiteboardPage.h"

void CWhiteboardPage::PenEvents() {}

void CWhiteboardPage::OpenPen() {}

void CWhiteboardPage::RefreshPen() {}

void CWhiteboardPage::ClosePen() {}

void CWhiteboardPage::LoadPointer() {}

void CWhiteboardPage::FreePointer() {}

bool CWhiteboardPage::PlacePointer(POINT) { return false; }

void CWhiteboardPage::DrawPointer(HDC, POINT) {}
