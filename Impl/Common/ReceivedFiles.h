// Files that other users send: the name they are stored under and how they are opened. A sender
// chooses the name and the contents, so neither may pick where a file lands or what runs when the
// user opens it.
#pragma once

#include <string>

// The offered name reduced to a plain file name: the text after the last separator of either
// kind, without control characters, without leading dots and blanks or trailing dots and blanks,
// at most kMaxAttachmentNameBytes bytes in UTF-8 (the extension kept); "file" when nothing is left.
constexpr size_t kMaxAttachmentNameBytes = 200;
std::wstring SafeAttachmentName(const std::wstring& offered);

// Candidate n (from 1) of a name that must not replace an existing file: the name itself, then
// "stem (2).ext", "stem (3).ext" ...
std::wstring NumberedFileName(const std::wstring& name, int n);
// folder + the first candidate of `name` that does not exist yet.
std::wstring UniqueFilePath(const std::wstring& folder, const std::wstring& name);

// True for documents, pictures, sound and video, by the file's extension.
bool IsOpenableFileType(const std::wstring& path);
// Opens a received file with the desktop's handler when its type is openable; any other file
// (programs, scripts, desktop entries, unknown types) shows its folder instead.
void OpenReceivedFile(const std::wstring& path);
