// The share host control of a share type (MeetShareBaseCtrl.h). A type that has a control of its
// own joins by its row in the factory's table (ShareCtrlFactory.cpp); a web page, a slide show or
// a media file gets no control while its row is missing; every other type is shown by the
// document control.
#pragma once

class CMeetShareBaseCtrl;
class CMeetShareContainer;

// A new control without a window, the container its owner; null when the type gets none or
// memory ran out.
CMeetShareBaseCtrl* CreateShareCtrl(int shareType, CMeetShareContainer* owner);

// A maker used for the share type in place of the table's row, until it is set back to null:
// for a program (a test, the gallery) that shows a page through a control of its own.
typedef CMeetShareBaseCtrl* (*ShareCtrlMaker)(CMeetShareContainer* owner);
void SetShareCtrlMaker(int shareType, ShareCtrlMaker maker);
