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
