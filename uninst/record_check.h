// What a record of the uninstall list may name. The list lies in a folder its users may write,
// so every record is checked before the removal acts on it.
#pragma once
#include <cstddef>
#include <cstdint>

// The canonical form of a recorded path: "X:\" followed by at least min_folders folders (and,
// for a file, its name), separators collapsed, "." parts dropped. 0 when the path is not an
// absolute path on a drive letter (relative, UNC, "\\?\" or "\\.\" forms, "C:name"), when it
// climbs with "..", names a device (NUL, COM1, "NUL .TXT"), holds a character no file name may
// hold, a part that Windows would trim (trailing dot or blank), or does not fit out.
int16_t uninst_canonical_path(const char* text, int min_folders, char* out, size_t size);

// A key the install steps write: under HKEY_LOCAL_MACHINE the App Paths and Uninstall keys and
// the configuration path's three keys; under HKEY_CLASSES_ROOT the document classes and the keys
// below them. Extension keys are answered by uninst_extension_key. Letter case does not matter.
bool uninst_key_ours(bool machine, const char* key);
// ".x" with one to four letters or digits: a key that is ours only while it names one of our
// document classes.
bool uninst_extension_key(const char* key);
// The default value of an extension key that points at one of our document classes.
bool uninst_class_ours(const char* class_name);
