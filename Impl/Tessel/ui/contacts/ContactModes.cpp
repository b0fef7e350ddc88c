#include "Tessel/ui/contacts/ContactModes.h"

namespace ContactModes {

namespace {
int nameMode = 0;
int sortMode = 0;
}  // namespace

int GetNameMode() { return nameMode; }
void SetNameMode(int mode) { nameMode = mode; }
int GetSortMode() { return sortMode; }
void SetSortMode(int mode) { sortMode = mode; }

}  // namespace ContactModes
