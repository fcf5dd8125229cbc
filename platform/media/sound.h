// PlaySound over SDL's audio. Several sounds play at once, mixed; the device opens on the first sound.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

#define SND_SYNC 0x0000u
#define SND_ASYNC 0x0001u
#define SND_NODEFAULT 0x0002u
#define SND_LOOP 0x0008u
#define SND_PURGE 0x0040u
#define SND_FILENAME 0x00020000u

// A name is always a file path here (there are no sound aliases). With no name, every sound stops.
// SND_PURGE with a name stops every sound of that name. FALSE, with nothing played, when the file cannot
// be read as a WAVE sound or no audio output opens; there is no default sound to fall back on.
// SND_LOOP needs SND_ASYNC, as on Windows: a looping synchronous sound would never return.
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
inline BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags) { return PlaySoundA(sound, module, flags); }

// The names of the sounds now playing, in the order they started.
std::vector<std::string> PlayingSoundNames();
