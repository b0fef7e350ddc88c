// Base64 with the standard alphabet and "=" padding. Encoders break lines only where asked;
// decoders skip "\r" and "\n" between four-character groups, read characters outside the
// alphabet as 0 and never fail. Wide texts are encoded as their UTF-8 bytes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

// Replaces `out` with the encoding; returns the input length.
size_t Base64Encode(const void* bytes, size_t length, std::string& out);
size_t Base64EncodeString(const std::string& bytes, std::string& out);
// Encodes the file from its current position to its end; with lineBreaks a "\n" separates lines
// of 76 characters (none at the end).
void Base64EncodeFile(FILE* file, std::string& out, bool lineBreaks);

void Base64Decode(const std::string& text, std::string& out);
// Decodes into buffer, at most `capacity` bytes (none with a null buffer); `count` tells how many
// bytes the text decodes to.
void Base64DecodeToBuffer(const std::string& text, void* buffer, size_t capacity, size_t& count);
// 0 unless the length is a multiple of four; else three per group less one per trailing "=".
size_t Base64DecodedSize(const std::string& text);

std::wstring Base64EncodeText(const std::wstring& text);
std::wstring Base64DecodeText(const std::wstring& text);
std::wstring Base64EncodeBytes(const void* bytes, size_t length);
// False (nothing decoded) unless the text's length is a positive multiple of four.
bool Base64DecodeBytes(const std::wstring& text, std::vector<BYTE>& out);
