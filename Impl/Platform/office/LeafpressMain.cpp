// The document-printing tool Leafpress (Leafpress.h).
#include <clocale>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/office/Leafpress.h"

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  std::vector<std::wstring> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Platform::Utf8ToWide(argv[i]));
  return Platform::office::RunLeafpress(arguments);
}
