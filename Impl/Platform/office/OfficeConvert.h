// One conversion by the office: a file of a private folder read and written out in another format
// ("ppt", "pdf", "pptx", "docx", "fodp": the extension of an export the office has).
#pragma once

#include <string>

#include "Platform/office/OfficeProcesses.h"
#include "Platform/office/PrivateFolder.h"

namespace Platform {
namespace office {

// Runs the office once inside `work` (a fresh profile, an output folder and a log of its own) on
// `input`, a file in `work`. The converted file's path, empty when there is no office, it failed,
// wrote nothing or ran past the run limit.
std::wstring ConvertWithOffice(const std::wstring& input, const std::wstring& format, PrivateFolder& work,
                               const RunOwner& owner = RunOwner());

}  // namespace office
}  // namespace Platform
