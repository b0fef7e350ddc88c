// The gallery's lesson: the class information of a geometry class as the class-information task
// hands it to the start pages, with a cover and a teacher's picture drawn for the gallery.
#pragma once

#include "Tessel/core/events/UiMeetEvents.h"

namespace Gallery {

// With `pictures`, the two pictures are written where the task keeps the meeting's copies.
UI::ClassInfoT<UI::UiData> SampleLesson(int meetingId, bool pictures);

}  // namespace Gallery
