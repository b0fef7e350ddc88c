#include "Platform/office/DocHelper.h"

#include "Platform/office/Office.h"
#include "Platform/office/SlidePictures.h"

// A show is the deck converted by the office and its slides drawn as pictures: without either
// program no slide ever appears.
DOCHELPER_API int DocHelper_API_Check_PPT() {
  if (!Platform::office::OfficeAvailable()) return kDocHelperNoOffice;
  if (Platform::office::PictureProgram().empty()) return kDocHelperNoPictures;
  return kDocHelperReady;
}
