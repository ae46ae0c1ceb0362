/*
 * Compares identities; missing files, all zero alike, must not match.
 */
#include "platform/file_identity.h"

bool same_file(FileIdentity a, FileIdentity b) {
  return a.exists && b.exists && a.volume == b.volume && a.index == b.index;
}
