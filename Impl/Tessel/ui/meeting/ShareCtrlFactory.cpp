#include "Tessel/ui/meeting/ShareCtrlFactory.h"

#include <new>

#include "Tessel/ui/meeting/MeetShareDocCtrl.h"
#include "Tessel/ui/meeting/MeetSharePlayerCtrl.h"
#include "Tessel/ui/meeting/MeetShareWebCtrl.h"

namespace {

typedef CMeetShareBaseCtrl* (*Maker)(CMeetShareContainer* owner);

template <class Control>
CMeetShareBaseCtrl* Make(CMeetShareContainer* owner) {
  return new (std::nothrow) Control(owner);
}

struct Row {
  int shareType;
  Maker make;
};

const Row kRows[] = {
    {CMeetShareBaseCtrl::kBoard, &Make<CMeetShareDocCtrl>},
    {CMeetShareBaseCtrl::kDocument, &Make<CMeetShareDocCtrl>},
    {CMeetShareBaseCtrl::kImage, &Make<CMeetShareDocCtrl>},
    {CMeetShareBaseCtrl::kWeb, &Make<CMeetShareWebCtrl>},
    {CMeetShareBaseCtrl::kMedia, &Make<CMeetSharePlayerCtrl>},
};

// Shown only by controls of their own: a document control would show them as an empty board.
bool HasOwnControl(int shareType) {
  return shareType == CMeetShareBaseCtrl::kWeb || shareType == CMeetShareBaseCtrl::kSlides ||
         shareType == CMeetShareBaseCtrl::kMedia;
}

}  // namespace

CMeetShareBaseCtrl* CreateShareCtrl(int shareType, CMeetShareContainer* owner) {
  for (const Row& row : kRows) {
    if (row.shareType == shareType) return row.make(owner);
  }
  return HasOwnControl(shareType) ? nullptr : Make<CMeetShareDocCtrl>(owner);
}
