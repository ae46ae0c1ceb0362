/*
 * Makes "/" the one separator, so a backslash stays part of a name.
 */
#include "platform/path_folder.h"

const char* const SYSTEM_PATH_SEPARATORS = "/";
