// The contact the gallery's chat and call windows talk to (Eva Martins, online on a Windows
// device), stored once in the local database.
#pragma once

namespace Gallery {

// The contact's user id; 0 when the database does not start.
int SamplePeer();

}  // namespace Gallery
