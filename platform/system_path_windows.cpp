/*
 * Converts in one call; the length -1 includes the NUL in the result and in the capacity check.
 */
#include <windows.h>

#include "platform/system_path.h"

bool system_path(const char* path, wchar_t (&wide)[SYSTEM_PATH_CAPACITY]) {
  if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, SYSTEM_PATH_CAPACITY) == 0) {
    wide[0] = L'\0';
    return false;
  }
  return true;
}
